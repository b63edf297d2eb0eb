/*
 * Holds a tree of nodes and flat lists of raw component pointers, and takes components through
 * their lives. adopt() enters a component in the lists, enableComponent() awakes it, runStarts()
 * starts it, and the phase functions then call it each time they run. Destroying only queues:
 * removeDestroyed() later runs the farewell callbacks, detaches the objects, purges the lists and
 * only then frees the memory. Many loops here lean on that delay, as callbacks may add or destroy
 * things while a list is being walked.
 */
#include "engine/core/scene.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/services.h"

#include <algorithm>

namespace pounce {

// The routine scheduler keeps the address of services.time, so the services must outlive the
// scene.
Scene::Scene(Services& services) : services_(&services), routines_(services.time) {}

Scene::~Scene() {
  destroyAll();
}

void Scene::checkThread(std::string_view what) const noexcept {
  services_->thread().check(what);
}

Node& Scene::createNode(std::string name, Node* parent) {
  checkThread("the scene graph was changed (a node was made)");
  auto node = std::make_unique<Node>(*this, std::move(name));
  Node& n = *node;
  n.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(node));
  ++structure_;
  return n;
}

// For "/A/B" the leading slash is dropped, "A" is matched against the live roots and "B" is left
// to that root's own find(). The first root with the name decides: a later root of the same name
// is not tried.
Node* Scene::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->alive() && r->name() == head) {
      return slash == std::string_view::npos ? r.get() : r->find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

Component* Scene::findComponent(std::string_view typeName) const {
  for (Component* c : components_) {
    if (c->alive() && c->isActiveAndEnabled() && c->typeName() == typeName) return c;
  }
  return nullptr;
}

void Scene::adopt(Component& c) {
  checkThread("the scene graph was changed (a component was added)");
  ++structure_;
  c.order_ = ++adopted_;
  components_.push_back(&c);
  for (auto& list : phases_) list.push_back(&c);
  // Before wake() a component is only listed; wake() then enables it with the rest.
  if (live_ && c.node().activeInHierarchy()) enableComponent(c);
}

void Scene::enableComponent(Component& c) {
  if (!live_) return;
  // Runs once per component, the flag being set before awake() so that a nested call cannot repeat
  // it. The insertion keeps unstarted_ sorted: order 5 goes between 3 and 7, however late it is
  // switched on.
  if (!c.awoken_) {
    c.awoken_ = true;
    // Awake components wait for their start in creation order.
    unstarted_.insert(std::upper_bound(unstarted_.begin(), unstarted_.end(), &c,
                                       [](const Component* a, const Component* b) {
                                         return a->order_ < b->order_;
                                       }),
                      &c);
    c.awake();
  }
  // Tested after awake(), which may have disabled or destroyed the component. enableNotified_
  // pairs each onEnable() with a single onDisable().
  if (c.enabled_ && !c.enableNotified_ && c.alive() && c.node().activeInHierarchy()) {
    c.enableNotified_ = true;
    c.onEnable();
  }
}

void Scene::disableComponent(Component& c) {
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    c.onDisable();
  }
  routines_.stopAll(c);  // a node switched off ends the routines its components run
}

void Scene::wake() {
  checkThread("the scene was woken");
  // Set before the loop, since enableComponent() does nothing without it and adopt() needs it to
  // enable components that an awake() adds.
  live_ = true;
  // Every component wakes (and is enabled) before any component starts.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.alive() && c.node().activeInHierarchy()) enableComponent(c);
  }
}

void Scene::runStarts() {
  checkThread("the scene's components were started");
  // Components enabled by another's start begin in the same pass.
  bool again = !unstarted_.empty();
  // A start may enable a component of lower order, which is inserted ahead of the index: if 5
  // enables 3, this pass misses 3. So passes repeat until one starts nothing.
  while (again) {
    again = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
      Component& c = *unstarted_[i];
      if (c.started_ || !c.alive() || !c.awoken_ || !c.isActiveAndEnabled()) continue;
      c.started_ = true;
      c.start();
      again = true;
    }
  }
  std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

namespace {
constexpr std::uint8_t kPhaseBits[3] = {kQuietFixedUpdate, kQuietUpdate, kQuietLateUpdate};
}  // namespace

// Calls one phase on the started, active components in list order. The count is fixed beforehand,
// so nothing may shrink the list during the loop; that is why quiet components are only noted
// there and erased afterwards. Dead ones are left to removeDestroyed().
template <class F>
void Scene::runPhase(std::size_t index, F&& call) {
  checkThread("the scene's components were updated");
  std::vector<Component*>& list = phases_[index];
  const std::uint8_t bit = kPhaseBits[index];
  // Components added meanwhile wait for the next frame.
  const std::size_t n = list.size();
  bool quiet = false;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->alive() || !c->hasStarted() || !c->isActiveAndEnabled()) continue;
    call(*c);
    quiet = quiet || (c->alive() && c->quietIn(bit));
  }
  if (quiet) {
    std::erase_if(list, [bit](const Component* c) { return c->alive() && c->quietIn(bit); });
  }
}

void Scene::runFixedUpdates() {
  runPhase(0, [](Component& c) { c.fixedUpdate(); });
}
void Scene::runUpdates() {
  runPhase(1, [](Component& c) { c.update(); });
}
void Scene::runPausedUpdates() {
  runPhase(1, [](Component& c) {
    if (c.updatesWhilePaused()) c.update();
  });
}
void Scene::runLateUpdates() {
  runPhase(2, [](Component& c) { c.lateUpdate(); });
}

void Scene::scheduleCall(Component& owner, const MethodInfo& method, double due) {
  calls_.push_back({&owner, &method, due, callOrder_++});
}

void Scene::runDue(double now) {
  checkThread("the scene's delayed calls were run");
  // Due calls are moved out before any runs, so a method may schedule another; that one waits for
  // the next runDue(), even if already due.
  std::vector<DelayedCall> due;
  auto isDue = [now](const DelayedCall& c) { return now + 1e-9 >= c.due; };
  for (const DelayedCall& c : calls_) {
    if (isDue(c)) due.push_back(c);
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), isDue), calls_.end());
  // Earliest first, ties in the order scheduled: (1.0, #4), (0.5, #9), (1.0, #2) run as #9, #2,
  // #4.
  std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const DelayedCall& c : due) {
    // An earlier call in this batch may have ended the owner, and forget() clears only calls_, not
    // this local copy.
    if (!c.owner->alive()) continue;
    const std::string err = c.method->call(*c.owner, Value{});
    if (!err.empty()) log::warning(err);
  }
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (now + 1e-9 >= it->due) {
      if (Node* n = it->node.get()) destroy(*n);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
}

void Scene::destroy(Node& node, double delaySeconds) {
  checkThread("the scene graph was changed (a node was destroyed)");
  // Due in game time: a delay of 1.5 asked for at 12.0 falls due at 13.5. Until then the node is
  // not marked as destroying, so an immediate destroy still takes effect.
  if (delaySeconds > 0.0) {
    delayedDestroys_.push_back({Ref<Node>(&node), services_->time.time + delaySeconds});
    return;
  }
  if (node.destroying_) return;
  node.destroying_ = true;
  doomedNodes_.emplace_back(&node);
}

void Scene::destroy(Component& component) {
  checkThread("the scene graph was changed (a component was destroyed)");
  doomedComponents_.emplace_back(&component);
}

// Callbacks come first, while the component is still alive, and each only if its counterpart ran:
// onDisable() after onEnable(), onDestroy() after awake(). Routines and delayed calls are dropped
// afterwards, which also catches those the callbacks began. The memory stays, and dirty_ asks
// removeDestroyed() to purge the lists.
void Scene::forget(Component& c) {
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    c.onDisable();
  }
  if (c.awoken_) c.onDestroy();
  routines_.stopAll(c);
  std::erase_if(calls_, [&c](const DelayedCall& d) { return d.owner == &c; });
  c.expire();
  dirty_ = true;
  ++structure_;
}

// Goes from the top down, a node's components before its children, and frees nothing.
void Scene::release(Node& node) {
  for (auto& c : node.components_) {
    if (c->alive()) forget(*c);
  }
  for (auto& child : node.children_) release(*child);
  node.expire();
}

void Scene::removeDestroyed() {
  checkThread("the scene graph was changed (destroyed nodes were removed)");
  // Destroying may doom more (an onDestroy that destroys another node): repeat until quiet.
  // Freed objects are held until the component list no longer points at them.
  std::vector<std::unique_ptr<Node>> freedNodes;
  std::vector<std::unique_ptr<Component>> freedComponents;
  while (!doomedNodes_.empty() || !doomedComponents_.empty()) {
    // Taken out as a batch, because an onDestroy() may queue more while the loop runs; the outer
    // loop picks those up.
    auto components = std::move(doomedComponents_);
    doomedComponents_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      forget(*c);
      auto& list = c->node().components_;
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      freedComponents.push_back(std::move(*it));
      list.erase(it);
    }
    auto nodes = std::move(doomedNodes_);
    doomedNodes_.clear();
    for (auto& ref : nodes) {
      Node* n = ref.get();
      if (!n) continue;  // already gone with a destroyed ancestor
      // Before detach(), so the callbacks still find the node in its place in the tree.
      release(*n);
      freedNodes.push_back(n->detach());
    }
  }
  if (dirty_) {
    auto dead = [](const Component* c) { return !c->alive(); };
    std::erase_if(components_, dead);
    std::erase_if(unstarted_, dead);
    for (auto& list : phases_) std::erase_if(list, dead);
    dirty_ = false;
  }
}

void Scene::broadcastQuit() {
  checkThread("the scene was told of the quit");
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->alive() && components_[i]->awoken_) components_[i]->onApplicationQuit();
  }
}

void Scene::broadcastPause(bool paused) {
  checkThread("the scene was told of a pause");
  // Indexed with the size read anew, as a handler may add components. Disabled components are told
  // too, provided they have awoken.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->alive() && components_[i]->awoken_)
      components_[i]->onApplicationPause(paused);
  }
}

// Every root is released before any is freed, so callbacks can still reach objects in other trees.
// The pointer lists are emptied before roots_, which owns what they point at.
void Scene::destroyAll() {
  ++structure_;
  for (auto& r : roots_) release(*r);
  calls_.clear();
  components_.clear();
  unstarted_.clear();
  for (auto& list : phases_) list.clear();
  roots_.clear();
}

}  // namespace pounce

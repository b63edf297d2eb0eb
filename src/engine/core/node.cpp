/*
 * Keeps the node tree, its transforms and its active state. World setters undo the parent's
 * transform and end in the local setters, which take a fresh stamp so that caches of world poses
 * can tell they are stale. A node is owned by its parent's child list or by the scene's root list,
 * and setParent moves that ownership. Changes of active state, by switch or by move, run through
 * propagateActive, which has the scene enable or disable the components it reaches.
 */
#include "engine/core/node.h"

#include "engine/core/scene.h"
#include "engine/math/euler.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace pounce {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  touch();
}

Node::~Node() = default;

std::string Node::path() const {
  std::string p = "/" + name_;
  for (const Node* n = parent_; n; n = n->parent_) p = "/" + n->name_ + p;
  return p;
}

bool Node::activeInHierarchy() const noexcept {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->active_) return false;
  }
  return true;
}

void Node::setActive(bool active) {
  if (active_ == active) return;
  scene_->checkThread("the scene graph was changed (a node was switched)");
  // Under an inactive parent the flag changes but nothing below wakes or sleeps; the walk happens
  // when the parent becomes active.
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  // Set before the walk, which compares activeInHierarchy() with the new state and would otherwise
  // stop after the first component.
  active_ = active;
  if (parentActive) propagateActive(active);
}

void Node::propagateActive(bool nowActive) {
  // Components may change the tree from their callbacks: walk by index, and stop once one has
  // switched this part of the tree back (that switch walks it again itself).
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.alive()) continue;
    if (nowActive) {
      scene_->enableComponent(c);
    } else {
      scene_->disableComponent(c);
    }
    if (activeInHierarchy() != nowActive) return;
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Node& child = *children_[i];
    // A child switched off by its own flag stays inactive either way, so its whole subtree is
    // skipped.
    if (child.active_) child.propagateActive(nowActive);
    if (activeInHierarchy() != nowActive) return;
  }
}

void Node::touch() noexcept {
  stamp_ = scene_->nextStamp();
}

std::uint64_t Node::worldStamp() const noexcept {
  std::uint64_t s = stamp_;
  // Moving a parent stamps only the parent, so the newest stamp up the chain counts: own 4 under a
  // parent at 9 gives 9.
  for (const Node* n = parent_; n; n = n->parent_) s = std::max(s, n->stamp_);
  return s;
}

void Node::setLocalPosition(const glm::vec3& p) noexcept {
  localPosition_ = p;
  touch();
}
void Node::setLocalRotation(const glm::quat& q) noexcept {
  // Keeps the stored quaternion at unit length, so that rounding does not build up over repeated
  // turns.
  localRotation_ = glm::normalize(q);
  touch();
}
void Node::setLocalScale(const glm::vec3& s) noexcept {
  localScale_ = s;
  touch();
}

glm::mat4 Node::localMatrix() const noexcept {
  // The order makes a point scaled first, then turned, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Node::worldMatrix() const noexcept {
  return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Node::position() const noexcept {
  // The node's own turn and scale do not move its origin, so the parent's matrix is enough.
  return parent_ ? glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1.0f))
                 : localPosition_;
}

glm::quat Node::rotation() const noexcept {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Node::lossyScale() const noexcept {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Node::setPosition(const glm::vec3& p) noexcept {
  // Needs a parent matrix that can be inverted, so no zero scale further up.
  setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(p, 1.0f))
                           : p);
}

void Node::setRotation(const glm::quat& q) noexcept {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Node::eulerAngles() const noexcept {
  return math::toEulerDegrees(rotation());
}
glm::vec3 Node::localEulerAngles() const noexcept {
  return math::toEulerDegrees(localRotation_);
}
void Node::setEulerAngles(const glm::vec3& d) noexcept {
  setRotation(math::fromEulerDegrees(d));
}
void Node::setLocalEulerAngles(const glm::vec3& d) noexcept {
  setLocalRotation(math::fromEulerDegrees(d));
}

glm::vec3 Node::forward() const noexcept {
  return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Node::right() const noexcept {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Node::up() const noexcept {
  return rotation() * glm::vec3(0, 1, 0);
}

void Node::translate(const glm::vec3& delta, Space space) noexcept {
  // Self turns the delta but does not scale it: a step of 1 is 1 world unit even under a scaled
  // parent.
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Node::rotate(const glm::vec3& eulerDegrees, Space space) noexcept {
  const glm::quat q = math::fromEulerDegrees(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the node's own axes; on the left, as below, about the
    // world's.
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Node::lookAt(const glm::vec3& target) noexcept {
  const glm::vec3 dir = target - position();
  // The limit is on the squared length, so targets within about 1e-6 units leave the rotation
  // alone; a zero vector has no direction to normalize.
  if (glm::dot(dir, dir) < 1e-12f) return;
  setRotation(glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0)));
}

glm::vec3 Node::transformPoint(const glm::vec3& local) const noexcept {
  return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::inverseTransformPoint(const glm::vec3& world) const noexcept {
  return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

Node* Node::child(std::size_t index) const noexcept {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Walks one part at a time: "../B" goes to the parent and then to its child B. Empty parts are
// skipped, so "A//B" equals "A/B" and an empty path gives this node. Going above a root gives
// nullptr, and among live children of the same name the first wins.
Node* Node::find(std::string_view relativePath) const {
  const Node* at = this;
  while (!relativePath.empty() && at) {
    const std::size_t slash = relativePath.find('/');
    const std::string_view part = relativePath.substr(0, slash);
    relativePath =
        slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at->parent_;
      continue;
    }
    const Node* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->alive() && c->name_ == part) {
        next = c.get();
        break;
      }
    }
    at = next;
  }
  return const_cast<Node*>(at);
}

bool Node::isDescendantOf(const Node& ancestor) const noexcept {
  for (const Node* n = parent_; n; n = n->parent_) {
    if (n == &ancestor) return true;
  }
  return false;
}

// Takes the node out of its owner's list and hands over the only owning pointer; the caller must
// store it, or the node and its subtree are deleted.
std::unique_ptr<Node> Node::detach() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  ++scene_->structure_;
  return self;
}

void Node::setParent(Node* parent, bool keepWorldPose) {
  // A move under itself or a descendant would cut the subtree off in a loop, so it is ignored.
  if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
  scene_->checkThread("the scene graph was changed (a node was moved)");
  // The active state and world pose depend on the old parents, so they are read before detach()
  // clears parent_.
  const bool wasActive = activeInHierarchy();
  const glm::vec3 p = position();
  const glm::quat r = rotation();
  std::unique_ptr<Node> self = detach();
  parent_ = parent;
  (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));
  // The local scale is not adjusted: a node of scale 1 moved under a parent of scale 2 becomes
  // twice as large.
  if (keepWorldPose) {
    setPosition(p);
    setRotation(r);
  }
  // Without a pose to keep, no setter has run, yet the new parent changes the world pose.
  touch();
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && active_) propagateActive(nowActive);
}

Component& Node::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before adopt(), so the component knows its node by the time the scene takes it on.
  c.node_ = this;
  components_.push_back(std::move(component));
  scene_->adopt(c);
  return c;
}

void Node::destroy(double delaySeconds) {
  scene_->destroy(*this, delaySeconds);
}

}  // namespace pounce

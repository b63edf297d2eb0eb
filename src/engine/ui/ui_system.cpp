/*
 * Keeps the list of registered canvases and runs layout, hit testing and drawing over it, each
 * through canvasesInOrder, so that the canvas drawn last is hit first. A frame lays out before it
 * routes the pointer, because hit tests read the rectangles that layout produced. Between frames,
 * captured_ carries a press from pointer down to release or cancel, while hitTested_ and
 * lastHitPoint_ let a resting pointer skip the tree walk. Unloading a scene drops the canvases and
 * the capture.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/ui/exact_component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_painter.h"

#include <fmt/format.h>

#include <algorithm>

namespace pounce {

namespace {

// An Image or Text that is no raycast target does not end the search: an enabled Selectable beside
// it still makes the node a target.
bool isRaycastTarget(const Node& n) {
  for (const auto& c : n.components()) {
    if (!c->alive() || !c->enabled()) {
      continue;
    }
    if (const auto* img = dynamic_cast<const Image*>(c.get())) {
      if (img->raycastTarget) {
        return true;
      }
    } else if (const auto* t = dynamic_cast<const Text*>(c.get())) {
      if (t->raycastTarget) {
        return true;
      }
    } else if (dynamic_cast<const Selectable*>(c.get())) {
      return true;
    }
  }
  return false;
}

// Children are drawn after (over) their parent and later siblings over earlier ones, so the
// top-most target is found walking the tree backwards.
Node* hitBelow(const Node& parent, glm::vec2 p) {
  // The test comes before the decrement, so the unsigned index starts at childCount() - 1 and a
  // node without children skips the loop.
  for (std::size_t i = parent.childCount(); i-- > 0;) {
    Node& n = *parent.child(i);
    if (!n.alive() || !n.activeSelf()) {
      continue;
    }
    // Children are tried before the node's own rectangle and are not limited by it: a child that
    // sticks out of its parent can still be hit.
    if (Node* hit = hitBelow(n, p)) {
      return hit;
    }
    if (!isRaycastTarget(n)) {
      continue;
    }
    if (const auto* rt = exactComponent<RectTransform>(n); rt && rt->containsScreenPoint(p)) {
      return &n;
    }
  }
  return nullptr;
}

Selectable* handlerOf(Node* hit) {
  for (Node* n = hit; n; n = n->parent()) {
    // A switched-off Selectable is passed over and the climb goes on. Whether the control is
    // interactable is left to the caller, so one that is not still swallows the press instead of
    // passing it to an ancestor.
    if (auto* s = n->getComponent<Selectable>(); s && s->isActiveAndEnabled()) {
      return s;
    }
  }
  return nullptr;
}

std::string componentList(const Node& n) {
  std::string out;
  for (const auto& c : n.components()) {
    if (!c->alive()) {
      continue;
    }
    if (!out.empty()) {
      out += ", ";
    }
    out += c->typeName();
  }
  return out.empty() ? "no components" : out;
}

}  // namespace

UiSystem::UiSystem(Services& services) : services_(services) {
  services_.provide<UiSystem>(this);
  attachOverlay();
}

UiSystem::~UiSystem() {
  // The overlay step captures this, so it has to be removed before the system goes.
  if (overlays_) {
    overlays_->remove(overlayId_);
  }
}

void UiSystem::attachOverlay() {
  // Runs in the constructor and again each frame, so an Overlays service provided later is still
  // picked up. Once found, the step is not added twice.
  if (overlays_) {
    return;
  }
  overlays_ = services_.find<Overlays>();
  if (overlays_) {
    overlayId_ = overlays_->add([this](Painter2D& p) { draw(p); });
  }
}

const Screen& UiSystem::screen() const {
  const Screen* s = services_.find<Screen>();
  return s ? *s : defaultScreen_;
}

void UiSystem::addCanvas(Canvas& canvas) {
  for (const auto& c : canvases_) {
    if (c.get() == &canvas) {
      return;
    }
  }
  canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
  // Also sweeps out references that have become empty.
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::canvasesInOrder() const {
  std::vector<Canvas*> out;
  for (const auto& c : canvases_) {
    if (Canvas* canvas = c.get(); canvas && canvas->isActiveAndEnabled()) {
      out.push_back(canvas);
    }
  }
  // Canvases with an equal sortingOrder keep the order in which they registered, so their stacking
  // does not change between frames.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void UiSystem::layout() {
  const glm::vec2 size = screen().size();
  for (Canvas* c : canvasesInOrder()) {
    c->fit(size);
  }
}

void UiSystem::beginFrame(Scene& /*scene*/) {
  attachOverlay();
  layout();
  routePointer();
}

void UiSystem::sceneLoaded(Scene& /*scene*/) {
  layout();
}

void UiSystem::sceneUnloading(Scene& /*scene*/) {
  captured_.reset();
  canvases_.clear();
  overUi_ = false;
  // Forces a new hit test in the next scene even if the pointer has not moved.
  hitTested_ = false;
}

Node* UiSystem::hitTest(glm::vec2 screen) const {
  const std::vector<Canvas*> order = canvasesInOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (Node* hit = hitBelow((*it)->node(), screen)) {
      return hit;
    }
  }
  return nullptr;
}

void UiSystem::routePointer() {
  const Input& in = services_.input;
  const glm::vec2 p = in.pointerPosition();
  // A pointer that rests and holds nothing has nothing to route: the last answer stands.
  const bool active = in.pointerDown() || in.pointerHeld() || in.pointerUp() || captured_;
  if (!active && hitTested_ && p == lastHitPoint_) {
    return;
  }
  Node* hit = hitTest(p);
  overUi_ = hit != nullptr;
  hitTested_ = true;
  lastHitPoint_ = p;

  // Called ahead of pointerCancel and pointerUp, so those handlers already see the control
  // released and nothing captured.
  auto letGo = [this](Selectable& s) {
    s.held_ = s.over_ = false;
    captured_.reset();
  };
  if (in.pointerDown()) {
    if (Selectable* old = captured_.get()) {  // a press with no release before it
      letGo(*old);
      old->pointerCancel();
    }
    if (Selectable* s = handlerOf(hit); s && s->isInteractable()) {
      captured_.reset(s);
      s->held_ = s->over_ = true;
      s->pointerDown(p);
    }
  }
  // Read again from the reference, since the pointerDown handler may have destroyed the control.
  Selectable* s = captured_.get();
  if (!s) {
    return;
  }
  if (!s->isInteractable()) {  // hidden, switched off or made non-interactable while held
    letGo(*s);
    s->pointerCancel();
    return;
  }
  // Handlers are compared, not nodes: a pointer over a label inside the control still counts as
  // over it.
  const bool over = handlerOf(hit) == s;
  s->over_ = over;
  // The frame of the press sends no drag; drags start with the next frame in which the pointer is
  // held.
  if (in.pointerHeld() && !in.pointerDown()) {
    s->pointerDrag(p);
  }
  // A press and release in the same frame pass through both branches, so a quick tap still gets
  // pointerDown and then pointerUp.
  if (in.pointerUp()) {
    letGo(*s);
    s->pointerUp(p, over);
  }
}

std::string UiSystem::press(Scene& scene, std::string_view path) {
  Node* n = scene.find(path);
  if (!n) {
    return fmt::format("ui: [{}] no such node", path);
  }
  Selectable* s = nullptr;
  // Takes the first live component that accepts a press, even a disabled one, so that the checks
  // below can tell the caller why it is refused.
  for (const auto& c : n->components()) {
    auto* sel = dynamic_cast<Selectable*>(c.get());
    if (sel && c->alive() && sel->acceptsPress()) {
      s = sel;
      break;
    }
  }
  if (!s) {
    return fmt::format("ui: [{}] has no Button or Toggle to press (it has {})", n->path(),
                       componentList(*n));
  }
  if (!n->activeInHierarchy()) {
    return fmt::format("ui: [{}] is hidden", n->path());
  }
  if (!s->enabled()) {
    return fmt::format("ui: [{}] its {} is switched off", n->path(), s->typeName());
  }
  if (!s->interactable) {
    return fmt::format("ui: [{}] its {} is not interactable", n->path(), s->typeName());
  }
  // The control is pressed directly, so a pointer capture in progress is not touched here.
  s->press();
  return {};
}

std::optional<glm::vec2> UiSystem::screenPointOf(const Node& node) {
  const auto* rt = exactComponent<RectTransform>(node);
  if (!rt) {
    return std::nullopt;
  }
  return rt->screenPoint();
}

void UiSystem::draw(Painter2D& painter) {
  layout();
  // Made on the first draw, so a run that never draws creates no rasterizer or atlas.
  if (!painter_) {
    painter_ = std::make_unique<UiPainter>();
  }
  for (Canvas* c : canvasesInOrder()) {
    painter_->drawCanvas(*c, painter);
  }
  painter_->endFrame();
}

}  // namespace pounce

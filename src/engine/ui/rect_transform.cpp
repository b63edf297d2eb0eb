/*
 * Computes each interface rectangle from its parent's, writes the node's local position, and
 * answers screen-space questions from the node's world matrix. LayoutPlan flattens the tree into a
 * list with parents ahead of their children and walks it on each pass, placing only the steps
 * whose inputs changed. RectTransform remembers the position it last wrote, which is how a move
 * made from elsewhere is told apart from its own.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/exact_component.h"

#include <glm/common.hpp>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <cstring>

namespace pounce {

void RectTransform::reflect(Reflector<RectTransform>& r) {
  r.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::place(const PixelRect& parentRect) {
  const glm::vec3 local = node().localPosition();
  // A tween (or any code) moved the node since the last layout: keep it where it went.
  if (placed_ && local != written_) {
    // Uses the reference point of the previous placing, so it has to run before reference_ is
    // recomputed below.
    anchoredPosition = glm::vec2(local) - reference_;
  }

  const glm::vec2 a0 = rectPoint(parentRect, anchorMin);
  const glm::vec2 a1 = rectPoint(parentRect, anchorMax);
  const glm::vec2 size = (a1 - a0) + sizeDelta;
  // For a parent 0 to 1000 wide, both anchors and the pivot at 0.5, sizeDelta 100 and
  // anchoredPosition 20, the reference is 500, the rectangle runs from -50 to 50 and the node goes
  // to 520.
  reference_ = glm::mix(a0, a1, pivot);
  rect_ = PixelRect{-pivot * size, (glm::vec2(1.0f) - pivot) * size};

  const glm::vec3 target(reference_ + anchoredPosition, local.z);
  if (target != local) {
    node().setLocalPosition(target);
  }
  written_ = target;
  placed_ = true;
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
  anchoredPosition = p;
  if (!placed_) {
    return;
  }
  // Recorded as the layout's own write, so the next place() does not take it for an outside move.
  // Before the first placing there is no reference point yet, and only the field is set.
  written_ = glm::vec3(reference_ + p, node().localPosition().z);
  node().setLocalPosition(written_);
}

PixelRect RectTransform::screenRect() const {
  const glm::mat4 m = node().worldMatrix();
  const glm::vec2 corners[4] = {
      rect_.min, {rect_.max.x, rect_.min.y}, rect_.max, {rect_.min.x, rect_.max.y}};
  // Starts from a real corner, since starting from zero would stretch the box to the screen's
  // origin.
  PixelRect out{glm::vec2(m * glm::vec4(corners[0], 0.0f, 1.0f)), glm::vec2(0.0f)};
  out.max = out.min;
  for (const glm::vec2& c : corners) {
    const glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

glm::vec2 RectTransform::screenPoint(glm::vec2 t) const {
  return glm::vec2(node().transformPoint(glm::vec3(rectPoint(rect_, t), 0.0f)));
}

bool RectTransform::containsScreenPoint(glm::vec2 p) const {
  // A determinant near zero means the matrix has no usable inverse for mapping the point back.
  const glm::mat4 m = node().worldMatrix();
  // A node scaled to nothing (a pulse starting from zero) covers no point.
  if (std::abs(glm::determinant(glm::mat2(m))) < 1e-12f) {
    return false;
  }
  return rect_.contains(glm::vec2(node().inverseTransformPoint(glm::vec3(p, 0.0f))));
}

namespace {

// Bit for bit, so that a change of the sign of a zero still counts and a NaN that stays one
// does not place again.
template <class T>
bool sameBits(const T& a, const T& b) noexcept {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

LayoutPlan::Inputs LayoutPlan::inputsOf(const RectTransform& rect) {
  return Inputs{rect.anchorMin,        rect.anchorMax, rect.pivot,
                rect.anchoredPosition, rect.sizeDelta, rect.node().localPosition()};
}

void LayoutPlan::layOut(Node& root, const PixelRect& rootRect) {
  const std::uint64_t version = root.scene().structureVersion();
  // The steps hold raw component pointers and are reused only while the structure version stands
  // still. Rebuilt steps begin unplaced, so every rectangle in a new plan is placed once.
  if (!planned_ || version != version_) {
    steps_.clear();
    plan(root, kRoot);
    rects_.assign(steps_.size(), PixelRect{});
    version_ = version;
    planned_ = true;
  }
  const bool rootChanged = !sameBits(rootRect, rootRect_);
  rootRect_ = rootRect;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    Step& step = steps_[i];
    step.rectChanged = false;
    if (!step.rect) {
      continue;  // its rectangle stays the zero one
    }
    // The parent's step comes earlier in the list, so its flag and rectangle already belong to
    // this pass.
    const bool parentChanged = step.parent == kRoot ? rootChanged : steps_[step.parent].rectChanged;
    if (step.placed && !parentChanged && sameBits(inputsOf(*step.rect), step.placedWith)) {
      continue;
    }
    step.rect->place(step.parent == kRoot ? rootRect : rects_[step.parent]);
    // Read again after placing, because place() can change both anchoredPosition and the local
    // position. The inputs from before it would differ on the next pass and cause a needless
    // placing.
    step.placedWith = inputsOf(*step.rect);
    step.placed = true;
    // Rectangles are relative to their own pivot, so a parent that only moved leaves its children
    // alone; they follow through the node hierarchy.
    step.rectChanged = !sameBits(step.rect->rect(), rects_[i]);
    rects_[i] = step.rect->rect();
  }
}

void LayoutPlan::plan(Node& node, std::size_t parent) {
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    Node& child = *node.child(i);
    if (!child.alive()) {
      continue;
    }
    steps_.push_back({exactComponent<RectTransform>(child), parent});
    // The parent is passed as an index because the recursion adds to steps_, which may reallocate
    // and would invalidate a pointer.
    plan(child, steps_.size() - 1);
  }
}

}  // namespace pounce

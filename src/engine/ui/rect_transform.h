// RectTransform: where a node of the interface sits inside its parent's rectangle.
//
// Fields keep their usual meanings. Within the parent's rectangle P:
//   anchor corners  A0 = P.at(anchorMin), A1 = P.at(anchorMax)
//   size            (A1 - A0) + sizeDelta
//   pivot point     lerp(A0, A1, pivot) + anchoredPosition
// Units are the canvas's reference units (see Canvas); the canvas node scales them to pixels.
//
// Node position and anchoredPosition: the node's local position is the pivot point in its
// parent's local space, so a node's world position is its pivot in screen pixels (x, y; z is
// left alone). That is the rule tweens rely on: moving a UI node's position moves it on
// screen, and moving one node to another's position puts their pivots on the same pixel.
// The layout writes the local position from anchoredPosition; when something else has moved
// the node since the last layout, the move wins and anchoredPosition is read back from it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/pixel_rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pounce {

/// The point at fractions `t` of `r` (0,0 lower-left, 1,1 upper-right).
[[nodiscard]] inline glm::vec2 rectPoint(const PixelRect& r, glm::vec2 t) noexcept {
  return r.min + t * r.size();
}

class RectTransform final : public Component {
  POUNCE_COMPONENT(RectTransform)

 public:
  static void reflect(Reflector<RectTransform>& r);

  glm::vec2 anchorMin{0.5f};         ///< fractions of the parent's rectangle, 0..1
  glm::vec2 anchorMax{0.5f};         ///< fractions of the parent's rectangle, 0..1
  glm::vec2 pivot{0.5f};             ///< fractions of this rectangle; the node's position
  glm::vec2 anchoredPosition{0.0f};  ///< pivot offset from the anchors' reference point
  glm::vec2 sizeDelta{100.0f};       ///< size beyond the anchors' span (the size when anchors meet)

  /// This rectangle in the node's own space (the pivot is the origin; units, not pixels), as
  /// last laid out.
  [[nodiscard]] const PixelRect& rect() const noexcept { return rect_; }
  /// This rectangle in screen pixels, from the node's current world transform (so tweens of
  /// position and scale are included); the bounding box if the node is turned.
  [[nodiscard]] PixelRect screenRect() const;
  /// The screen point `t` of this rectangle (0.5, 0.5: its centre) in pixels.
  [[nodiscard]] glm::vec2 screenPoint(glm::vec2 t = glm::vec2(0.5f)) const;
  /// Whether a screen pixel point falls inside this rectangle (turned and scaled nodes too).
  [[nodiscard]] bool containsScreenPoint(glm::vec2 p) const;

  /// Sets anchoredPosition and moves the node to match at once.
  void setAnchoredPosition(glm::vec2 p);
  /// Places this node in `parentRect` (the parent's local rectangle) and computes rect().
  void place(const PixelRect& parentRect);

 private:
  PixelRect rect_;
  glm::vec2 reference_{0.0f};  // the anchors' reference point at the last placing
  glm::vec3 written_{0.0f};    // the local position the last placing wrote
  bool placed_ = false;
};

/// The order in which to lay out every RectTransform below a node (hidden ones too, so their
/// places are known), kept until the scene's structure changes. A node without a RectTransform
/// passes a zero rectangle at its origin to its own children. A rectangle whose inputs (its
/// fields, its node's local position and its parent's rectangle) are as they were after its
/// last placing is left alone, since placing it again would change nothing.
class LayoutPlan {
 public:
  /// Places everything below `root` inside `rootRect` (the root's local rectangle).
  void layOut(Node& root, const PixelRect& rootRect);

 private:
  // What RectTransform::place reads, as it stood when the placing was done.
  struct Inputs {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec3 localPosition;
  };
  struct Step {
    RectTransform* rect;  // null for a node without one
    std::size_t parent;   // the step above, or kRoot
    Inputs placedWith{};
    bool placed = false;
    bool rectChanged = false;  // in this pass; its children are placed again
  };
  static constexpr std::size_t kRoot = static_cast<std::size_t>(-1);
  void plan(Node& node, std::size_t parent);
  static Inputs inputsOf(const RectTransform& rect);

  std::vector<Step> steps_;
  std::vector<PixelRect> rects_;  // each step's rectangle, as last placed
  PixelRect rootRect_;
  std::uint64_t version_ = 0;
  bool planned_ = false;
};

}  // namespace pounce

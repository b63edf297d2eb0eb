// Canvas: the root of a screen-space interface.
//
// The canvas node sits at the screen's lower-left corner and is scaled by scaleFactor(), so
// everything below it is laid out in reference units and lands on screen pixels. The scale
// blends the width ratio and the height ratio in log space:
//   s = 2 ^ lerp(log2(screen.w / reference.w), log2(screen.h / reference.h), matchWidthOrHeight)
// 0 keeps the reference width across the screen, 1 keeps the reference height, 0.5 is halfway.
// With expand set, s is the smaller of the two ratios instead, so the whole reference rectangle
// fits on any screen: a landscape window keeps the portrait layout's height and gains width.
// The canvas rectangle is then the screen in reference units: (0, 0) to screen / s.
// A canvas belongs on a root node; the UiSystem fits it to the screen every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/pixel_rect.h"
#include "engine/ui/rect_transform.h"

#include <glm/vec2.hpp>

namespace pounce {

class Canvas : public Component {
  POUNCE_COMPONENT(Canvas)

 public:
  static void reflect(Reflector<Canvas>& r);

  glm::vec2 referenceResolution{1080.0f, 1920.0f};  ///< the layout's design size, in units
  float matchWidthOrHeight = 0.5f;                  ///< 0: match width .. 1: match height
  bool expand = false;   ///< fit the whole reference rectangle; matchWidthOrHeight is unused
  int sortingOrder = 0;  ///< higher canvases draw on top

  /// The pixels per reference unit for a screen of `screen` pixels.
  [[nodiscard]] static float scaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match);
  /// The pixels per reference unit that fit all of `reference` on `screen`.
  [[nodiscard]] static float expandScaleFor(glm::vec2 screen, glm::vec2 reference);
  [[nodiscard]] float scaleFactor() const noexcept { return scale_; }
  [[nodiscard]] glm::vec2 screenSize() const noexcept { return screen_; }
  /// The canvas rectangle in its own space (reference units), from the last fit.
  [[nodiscard]] PixelRect rect() const noexcept {
    return PixelRect{glm::vec2(0.0f), screen_ / scale_};
  }

  /// Scales the node for a screen of `screen` pixels and lays out everything below it.
  void fit(glm::vec2 screen);

  void onEnable() override;
  void onDisable() override;

 private:
  float scale_ = 1.0f;
  glm::vec2 screen_{1080.0f, 1920.0f};
  LayoutPlan layout_;
};

}  // namespace pounce

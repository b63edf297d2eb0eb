// Slider: a bar that shows a value between minValue and maxValue (a level's progress). Its
// node's Image draws the track; the slider draws the filled part from the left edge, inset by
// fillPadding, in fillColor. It shows values only: the pointer does not move it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

#include <glm/vec4.hpp>

namespace pounce {

class Slider final : public Component {
  POUNCE_COMPONENT(Slider)

 public:
  static void reflect(Reflector<Slider>& r);

  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  glm::vec4 fillColor{0.35f, 0.85f, 0.35f, 1.0f};
  float fillPadding = 4.0f;  ///< reference units between the track's edge and the fill

  /// Sets value, clamped to minValue..maxValue (a NaN counts as minValue).
  void setValue(float v);
  /// value as 0..1 of the range, clamped (an empty range reads 0; an infinite value reads 1).
  [[nodiscard]] float normalizedValue() const noexcept;
};

}  // namespace pounce

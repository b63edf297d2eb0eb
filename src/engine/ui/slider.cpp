/*
 * Keeps a slider's value in range and turns it into a fill fraction; the fields are public and can
 * bypass setValue, so normalizedValue clamps again.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace pounce {

void Slider::reflect(Reflector<Slider>& r) {
  r.field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("fillColor", &Slider::fillColor)
      .field("fillPadding", &Slider::fillPadding)
      .method("SetValue", &Slider::setValue);
}

void Slider::setValue(float v) {
  // std::clamp needs its lower bound first, so swapped limits are sorted.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  value = std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const noexcept {
  // The negated test also catches reversed and NaN limits, before any division.
  if (!(maxValue > minValue)) {
    return 0.0f;
  }
  const float t = (value - minValue) / (maxValue - minValue);
  return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
}

}  // namespace pounce

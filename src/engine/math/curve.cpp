#include "engine/math/curve.h"

#include <algorithm>

namespace pounce::math {

LinearCurve::LinearCurve(float x0, float y0, float x1, float y1)
    : LinearCurve(std::vector<glm::vec2>{{x0, y0}, {x1, y1}}) {}

LinearCurve::LinearCurve(std::vector<glm::vec2> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
}

float LinearCurve::evaluate(float x) const noexcept {
  if (keys_.empty()) return 0.0f;
  if (!(x > keys_.front().x)) return keys_.front().y;  // also NaN
  if (x >= keys_.back().x) return keys_.back().y;
  // First key beyond x; its predecessor is at or before x, and the two differ in x.
  const auto hi =
      std::upper_bound(keys_.begin(), keys_.end(), x, [](float v, glm::vec2 k) { return v < k.x; });
  const glm::vec2 a = *(hi - 1);
  const glm::vec2 b = *hi;
  return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
}

}  // namespace pounce::math

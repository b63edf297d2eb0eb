/*
 * Stateless float arithmetic; the rotation interpolations clamp their `t` through it.
 */
#include "engine/math/scalar.h"

#include <cmath>

namespace pounce::math {

float floatRemainder(float x, float y) noexcept {
  return std::fmod(x, y);
}

float moveTowards(float current, float target, float maxDelta) noexcept {
  const float gap = target - current;
  if (std::abs(gap) <= maxDelta) return target;
  // A zero gap with a negative `maxDelta` steps up: moveTowards(5, 5, -1) is 6.
  return current + (gap > 0.0f ? maxDelta : -maxDelta);
}

float clamp01(float value) noexcept {
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace pounce::math

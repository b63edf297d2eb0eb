/*
 * Steps a point by scaling the unit vector toward the target.
 */
#include "engine/math/vector.h"

#include <glm/geometric.hpp>

namespace pounce::math {

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target,
                      float maxDistance) noexcept {
  const glm::vec3 gap = target - current;
  const float distance = glm::length(gap);
  // With a negative maximum, equal points would otherwise divide by zero.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + gap / distance * maxDistance;
}

}  // namespace pounce::math

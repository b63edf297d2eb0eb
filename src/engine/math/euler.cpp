/*
 * Converts between Euler degrees and quaternions; toEulerDegrees reads the angles back from the
 * matrix of the same y * x * z product that fromEulerDegrees builds.
 */
#include "engine/math/euler.h"

#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

namespace pounce::math {

glm::quat fromEulerDegrees(const glm::vec3& degrees) noexcept {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

float wrap360(float degrees) noexcept {
  float d = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 becomes 270 here. For a tiny negative angle the sum
  // rounds to exactly 360, which the next check turns into 0.
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

glm::vec3 toEulerDegrees(const glm::quat& rotation) noexcept {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
  // This element equals -sin(x). Rounding can push it just past 1, where asin would return NaN.
  const float s = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(s);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(s) < 0.9999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    y = std::atan2(-at(2, 0), at(0, 0));  // gimbal lock: fold z into y
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

}  // namespace pounce::math

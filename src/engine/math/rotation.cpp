#include "engine/math/rotation.h"

#include "engine/math/scalar.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace pounce::math {
namespace {

// The smallest turn that takes unit vector `a` onto unit vector `b`.
glm::quat shortestTurn(const glm::vec3& a, const glm::vec3& b) noexcept {
  const float d = glm::dot(a, b);
  if (d < -0.999999f) {
    glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(1, 0, 0), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(a, b);
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace

float angleBetween(const glm::quat& a, const glm::quat& b) noexcept {
  // atan2 of the relative turn keeps small angles exact, where acos of a dot product does not.
  const glm::quat r = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(r.x, r.y, r.z)), std::abs(r.w)));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) noexcept {
  const float angle = angleBetween(from, to);
  if (angle <= maxDegrees || angle == 0.0f) return glm::normalize(to);
  // About the axis of the shorter turn onto `to`: a negative maximum turns away along it.
  glm::quat turn = glm::normalize(to) * glm::conjugate(glm::normalize(from));
  if (turn.w < 0.0f) turn = -turn;
  const glm::vec3 axis = glm::normalize(glm::vec3(turn.x, turn.y, turn.z));
  return glm::normalize(glm::angleAxis(glm::radians(maxDegrees), axis) * glm::normalize(from));
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) noexcept {
  const float length = glm::length(direction);
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 forward = direction / length;
  if (glm::length(glm::cross(up, forward)) < 1e-6f) {
    return shortestTurn(glm::vec3(0, 0, 1), forward);
  }
  return glm::normalize(glm::quatLookAtLH(forward, glm::normalize(up)));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) noexcept {
  return glm::normalize(glm::slerp(a, b, clamp01(t)));  // glm's slerp already takes the short way
}

glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t) noexcept {
  t = clamp01(t);
  const glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + end * t);
}

}  // namespace pounce::math

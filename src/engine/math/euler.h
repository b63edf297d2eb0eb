// Euler angles in degrees as the engine reports them: applied z, then x, then y (about the
// world axes), each read back in 0 up to 360.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace pounce::math {

/// The rotation of Euler angles (degrees), applied z first, then x, then y.
[[nodiscard]] glm::quat fromEulerDegrees(const glm::vec3& degrees) noexcept;
/// Euler angles (degrees, each in 0 up to 360) of a rotation; inverse of fromEulerDegrees.
[[nodiscard]] glm::vec3 toEulerDegrees(const glm::quat& rotation) noexcept;
/// Folds an angle in degrees into 0 up to 360.
[[nodiscard]] float wrap360(float degrees) noexcept;

}  // namespace pounce::math

// Rotation helpers over glm::quat: turning toward a rotation by at most an angle, the rotation
// that looks along a direction (+z forward, +y up), and the two interpolations, both along the
// shorter way round.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace pounce::math {

/// The angle in degrees (0..180) of the turn that takes `a` to `b`.
[[nodiscard]] float angleBetween(const glm::quat& a, const glm::quat& b) noexcept;
/// `from` turned toward `to` by at most `maxDegrees`; exactly `to` when it is that close. A
/// negative maximum turns away from `to` by that many degrees (none when `from` is `to`).
[[nodiscard]] glm::quat rotateTowards(const glm::quat& from, const glm::quat& to,
                                      float maxDegrees) noexcept;
/// The rotation whose +z points along `direction` with +y as near `up` as possible. Identity for
/// a zero direction; a direction along `up` gives the shortest turn of +z onto it.
[[nodiscard]] glm::quat lookRotation(const glm::vec3& direction,
                                     const glm::vec3& up = glm::vec3(0, 1, 0)) noexcept;
/// Spherical interpolation at constant angular speed, `t` clamped to 0..1.
[[nodiscard]] glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) noexcept;
/// Normalised linear interpolation (cheaper, uneven speed), `t` clamped to 0..1.
[[nodiscard]] glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t) noexcept;

}  // namespace pounce::math

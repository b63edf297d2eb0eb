// Point helpers: stepping a point toward another by at most a distance.
#pragma once

#include <glm/vec3.hpp>

namespace pounce::math {

/// `current` moved along the straight line to `target` by at most `maxDistance` units; lands
/// exactly on `target` when it is that close (no overshoot). A negative distance moves away.
[[nodiscard]] glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target,
                                    float maxDistance) noexcept;

}  // namespace pounce::math

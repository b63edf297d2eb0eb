// Ray: a half line, shared by the camera (rays through screen points) and physics (ray casts).
#pragma once

#include <glm/vec3.hpp>

namespace pounce {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< need not be unit length for ray casts
  [[nodiscard]] glm::vec3 at(float distance) const noexcept {
    return origin + direction * distance;
  }
};

}  // namespace pounce

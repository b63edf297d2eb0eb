#include "engine/render/frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace pounce {

Frustum::Frustum(const glm::mat4& viewProj) {
  // Each plane is the last row of the matrix plus or minus one of the others.
  const glm::mat4 rows = glm::transpose(viewProj);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[std::size_t(axis * 2)] = rows[3] + rows[axis];
    planes_[std::size_t(axis * 2 + 1)] = rows[3] - rows[axis];
  }
}

bool Frustum::mayShow(const Bounds& box) const noexcept {
  for (const glm::vec4& p : planes_) {
    // The corner farthest along the plane's normal.
    const glm::vec3 corner{p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                           p.z >= 0.0f ? box.max.z : box.min.z};
    if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace pounce

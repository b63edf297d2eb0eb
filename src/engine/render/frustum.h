// Frustum: the six planes of a view-projection matrix, to leave out of a frame what lies wholly
// outside the view (a software rasteriser pays for every draw, even one that shows nothing).
#pragma once

#include "engine/render/mesh_renderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace pounce {

class Frustum {
 public:
  /// `viewProj` maps world points to clip space with z from -w to w (GL's convention).
  explicit Frustum(const glm::mat4& viewProj);
  /// False only when the box is wholly outside one plane; a box near a corner may pass.
  [[nodiscard]] bool mayShow(const Bounds& box) const noexcept;

 private:
  std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset: inside when dot >= 0
};

}  // namespace pounce

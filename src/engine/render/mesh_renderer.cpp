/*
 * Picks the material to draw and measures the box around the shape. The own copy comes before the
 * shared material, and that before a plain default. worldBounds() carries the corners of
 * localBounds() through the node's matrix.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/node.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include <limits>

namespace pounce {

void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
  r.field("mesh", &MeshRenderer::mesh)
      .field("size", &MeshRenderer::size)
      .field("radius", &MeshRenderer::radius)
      .range(0.0, 1.0e4)
      .field("height", &MeshRenderer::height)
      .range(0.0, 1.0e4)
      .field("center", &MeshRenderer::center)
      .field("material", &MeshRenderer::shared_);
}

Material& MeshRenderer::material() {
  // Copied once; later changes to the shared material don't reach the copy.
  if (!own_) own_ = shared_ ? std::make_unique<Material>(*shared_) : std::make_unique<Material>();
  return *own_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  own_.reset();
}

const Material& MeshRenderer::drawnMaterial() const noexcept {
  static const Material plain;
  if (own_) return *own_;
  if (shared_) return *shared_;
  return plain;
}

Bounds MeshRenderer::localBounds() const noexcept {
  const glm::vec3 half = shape().extents() * 0.5f;
  return Bounds{center - half, center + half};
}

Bounds MeshRenderer::worldBounds() const noexcept {
  const Bounds local = localBounds();
  const glm::mat4 m = node().worldMatrix();
  // Starts inside out, so the first corner sets both ends.
  Bounds out{glm::vec3(std::numeric_limits<float>::max()),
             glm::vec3(std::numeric_limits<float>::lowest())};
  // Bits 0, 1 and 2 of i choose max or min on x, y and z: i = 5 gives (max, min, max). Under
  // rotation any corner can be the outermost, so all eight are tried.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                           (i & 4) ? local.max.z : local.min.z};
    const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
    out.min = glm::min(out.min, w);
    out.max = glm::max(out.max, w);
  }
  return out;
}

}  // namespace pounce

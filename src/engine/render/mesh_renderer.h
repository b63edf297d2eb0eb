// MeshRenderer: draws one generated shape on its node with a material.
//
// Materials: sharedMaterial() is the asset the scene named, shared with every other renderer
// that names it; material() is this object's own copy, made from the shared one the first
// time it is asked for, so changing it leaves the others as they are. From then on the copy is
// what is drawn, until setSharedMaterial() names a material again. All of this is plain data
// and works headless.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shape.h"

#include <glm/vec3.hpp>

#include <memory>

namespace pounce {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  [[nodiscard]] glm::vec3 centre() const noexcept { return (min + max) * 0.5f; }
};

class MeshRenderer : public Component {
  POUNCE_COMPONENT(MeshRenderer)

 public:
  static void reflect(Reflector<MeshRenderer>& r);

  MeshKind mesh = MeshKind::Box;  ///< the shape
  glm::vec3 size{1.0f};           ///< box edges, plane x and z (metres)
  float radius = 0.5f;            ///< sphere, capsule, cylinder, cone (metres)
  float height = 1.0f;            ///< capsule (caps included), cylinder, cone (metres)
  glm::vec3 center{0.0f};         ///< the shape's centre in the node's space

  /// This object's own material, copied from the shared one on first access (a plain white
  /// material when there is none). The reference stays valid while the component lives.
  [[nodiscard]] Material& material();
  /// The material asset shared with others; changing it changes them all. May be null.
  [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const noexcept { return shared_; }
  /// Names the shared material and drops this object's own copy.
  void setSharedMaterial(std::shared_ptr<Material> material);
  /// Whether material() has made the copy.
  [[nodiscard]] bool hasOwnMaterial() const noexcept { return own_ != nullptr; }
  /// What is drawn: the own copy, else the shared material, else a plain white one.
  [[nodiscard]] const Material& drawnMaterial() const noexcept;

  [[nodiscard]] MeshShape shape() const noexcept { return MeshShape{mesh, size, radius, height}; }
  /// The box the shape fills in the node's space (centre offset included).
  [[nodiscard]] Bounds localBounds() const noexcept;
  /// The world box around the shape under the node's current transform.
  [[nodiscard]] Bounds worldBounds() const noexcept;

 private:
  std::shared_ptr<Material> shared_;
  std::unique_ptr<Material> own_;
};

}  // namespace pounce

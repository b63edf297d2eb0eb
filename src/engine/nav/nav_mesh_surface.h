// NavMeshSurface: on a level's root node, names the navigation mesh baked from that level's
// floor and furniture, and the settings it is baked with. Agents below it walk its mesh.
//
// A scene load checks the mesh (unless a tool turns the checks off): a missing asset, or one
// baked from other colliders or other settings than the scene has now, is a problem of the
// load, so `pounce check` reports it and the game refuses to play the scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace pounce {

class NavMeshSurface : public Component {
  POUNCE_COMPONENT(NavMeshSurface)
 public:
  /// The baked asset, a path in the assets folder ("nav/level1.navmesh"); the bake writes it.
  std::string navMesh;
  /// Further nodes whose static colliders belong to this level's floor (a room all levels share).
  std::vector<Ref<Node>> sharedGeometry;
  float agentRadius = 0.1f;  ///< world units kept clear of walls and furniture, 0..5
  float agentHeight = 0.2f;  ///< headroom the walkers need, world units, 0.01..10
  float maxClimb = 0.05f;    ///< highest step walked, world units, 0..5
  float maxSlope = 45.0f;    ///< steepest walkable floor, degrees, 0..89
  float cellSize = 0.05f;    ///< bake grid cell width, world units, 0.005..1

  [[nodiscard]] NavBakeSettings bakeSettings() const noexcept;
  /// The loaded mesh; null until a scene load has checked the asset, or until `setMesh`.
  [[nodiscard]] const std::shared_ptr<const NavMesh>& mesh() const noexcept { return mesh_; }
  /// Hands the surface a mesh made elsewhere (a bake in a test or a tool).
  void setMesh(std::shared_ptr<const NavMesh> mesh) noexcept { mesh_ = std::move(mesh); }

  /// After a load: the asset is there, reads as a mesh, and was baked from what the scene holds.
  void checkBaked(CheckContext& ctx);

  static void reflect(Reflector<NavMeshSurface>& r);

 private:
  std::shared_ptr<const NavMesh> mesh_;
};

}  // namespace pounce

/*
 * Links a surface to its baked asset and accepts that asset only if its stored hash equals one
 * computed from the scene's present colliders and settings. The check is registered through
 * reflection, and mesh_ is assigned as its last step, so a failed check leaves the pointer as it
 * was.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/node.h"
#include "engine/nav/nav_geometry.h"

#include <fmt/format.h>

namespace pounce {

// The values are passed by position, so their order has to follow the members of NavBakeSettings.
NavBakeSettings NavMeshSurface::bakeSettings() const noexcept {
  return {agentRadius, agentHeight, maxClimb, maxSlope, cellSize};
}

void NavMeshSurface::checkBaked(CheckContext& ctx) {
  const std::string rebuild = "build the game again to bake it";
  if (navMesh.empty()) {
    ctx.error("the path of the navigation mesh baked for " + node().path(), "none");
    return;
  }
  std::string why;
  // The static cast relies on the look-up being asked for typeid(NavMesh); the two types must
  // change together.
  auto asset =
      std::static_pointer_cast<const NavMesh>(ctx.findAsset(typeid(NavMesh), navMesh, why));
  if (!asset) {
    ctx.error(fmt::format("the navigation mesh baked for {}", node().path()),
              fmt::format("{}; {}", why, rebuild));
    return;
  }
  // The geometry is gathered anew here, so the comparison sees colliders as they are after the
  // load.
  const NavGeometry geometry = NavGeometry::ofSurface(*this);
  if (asset->sourceHash() != geometry.hash(bakeSettings())) {
    ctx.error(fmt::format("a navigation mesh baked from {} as the scene has it now", node().path()),
              fmt::format("\"{}\", baked from other colliders or settings (it is older than the "
                          "scene); {}",
                          navMesh, rebuild));
    return;
  }
  mesh_ = std::move(asset);
}

void NavMeshSurface::reflect(Reflector<NavMeshSurface>& r) {
  r.field("navMesh", &NavMeshSurface::navMesh)
      .field("sharedGeometry", &NavMeshSurface::sharedGeometry)
      .field("agentRadius", &NavMeshSurface::agentRadius)
      .range(0, 5)
      .field("agentHeight", &NavMeshSurface::agentHeight)
      .range(0.01, 10)
      .field("maxClimb", &NavMeshSurface::maxClimb)
      .range(0, 5)
      .field("maxSlope", &NavMeshSurface::maxSlope)
      .range(0, 89)
      .field("cellSize", &NavMeshSurface::cellSize)
      .range(0.005, 1)
      .checkBuilt("navMesh", &NavMeshSurface::checkBaked);
}

}  // namespace pounce

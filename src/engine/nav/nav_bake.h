// The bake: a navigation mesh of the walkable floor in some triangles, built with Recast and
// written as an asset file. The build-time tool runs it on every NavMeshSurface of a scene;
// tests and benchmarks run it on small scenes of their own.
#pragma once

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pounce {

class NavMeshSurface;

struct NavBakeResult {
  std::vector<std::uint8_t> file;  ///< the asset file's bytes; empty on failure
  std::string error;               ///< why nothing was baked
  int polygons = 0;                ///< walkable polygons in the mesh
  [[nodiscard]] explicit operator bool() const noexcept { return !file.empty(); }
};

/// Bakes the walkable floor of `geometry`. Fails (with `error`) on geometry with no walkable
/// floor, or too large for the settings' cell size.
[[nodiscard]] NavBakeResult bakeNavMesh(const NavGeometry& geometry,
                                        const NavBakeSettings& settings);
/// Bakes what the surface names: its colliders and shared geometry, with its settings.
[[nodiscard]] NavBakeResult bakeNavMesh(const NavMeshSurface& surface);

}  // namespace pounce

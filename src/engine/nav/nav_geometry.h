// NavGeometry: the triangles a navigation mesh is baked from, gathered from a level's static
// solid colliders, and the hash by which a baked mesh remembers them.
#pragma once

#include "engine/nav/nav_mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace pounce {

class NavMeshSurface;

struct NavGeometry {
  std::vector<float> vertices;  ///< x, y, z of each corner, world units
  std::vector<int> triangles;   ///< three corner indices each, counter-clockwise from above

  /// The static solid colliders a surface bakes: boxes, spheres and capsules without a rigid
  /// body and not triggers, under the surface's node and under its shared geometry, on nodes
  /// active below those roots (a level's root itself may be hidden), skipping walkers (nodes
  /// with a NavMeshAgent, and what is under them).
  [[nodiscard]] static NavGeometry ofSurface(const NavMeshSurface& surface);

  /// A box of half extents `half`, turned by `rotation` about its centre.
  void addBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& half);
  /// A capsule along its local y axis: a straight part of half length `halfStraight` between two
  /// half spheres (a sphere when it is 0).
  void addCapsule(const glm::vec3& center, const glm::quat& rotation, float radius,
                  float halfStraight);

  [[nodiscard]] bool empty() const noexcept { return triangles.empty(); }
  /// Identifies the bake's input: the corners (to 0.0001 units) and the settings.
  [[nodiscard]] std::uint64_t hash(const NavBakeSettings& settings) const;
};

}  // namespace pounce

// NavMeshAgent: walks its node over the navigation mesh of the NavMeshSurface on its nearest
// ancestor, toward a destination, around walls and furniture. Each frame (while enabled) it asks
// the mesh for the straight walk from where it stands, accelerates along it, turns to face where
// it goes, and slides along the mesh's edges rather than leave it. The node keeps the height
// above the mesh it had where it was placed (the bake's floor may sit a fraction of a cell high).
// Switching it off, or `isStopped`, stops it where it stands. Everything runs on frame time, so a
// headless run with the same input walks the same path, bit for bit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace pounce {

class NavMeshAgent : public Component {
  POUNCE_COMPONENT(NavMeshAgent)
 public:
  float speed = 1.0f;             ///< top walking speed, units per second, 0..100
  float angularSpeed = 360.0f;    ///< fastest turn, degrees per second, 0..36000
  float acceleration = 8.0f;      ///< units per second per second, 0.01..1000
  float stoppingDistance = 0.0f;  ///< stops this far (along the path) short of the destination
  float radius = 0.1f;            ///< the walker's width from its centre, units; warned about when
                                  ///< wider than the mesh was baked for
  bool isStopped = false;         ///< holds still while true, keeping its path

  /// Walks to the point of the mesh nearest to `point` (the reachable point nearest to it when
  /// it is cut off). False, with a warning, when there is no mesh or the node is not on it.
  bool setDestination(const glm::vec3& point);
  /// Forgets the path and stands still.
  void resetPath();
  /// A destination is set (and not reset); it stays set after arrival.
  [[nodiscard]] bool hasPath() const noexcept { return hasPath_; }
  /// The length of the walk left along the path, units; 0 without a path.
  [[nodiscard]] float remainingDistance() const noexcept;
  /// Where it is heading: the point on the mesh it chose for the destination.
  [[nodiscard]] glm::vec3 destination() const noexcept { return goal_.position; }
  /// World units per second, as of its last step.
  [[nodiscard]] glm::vec3 velocity() const noexcept { return velocity_; }
  /// The corners of the walk left, the destination's side last.
  [[nodiscard]] const std::vector<glm::vec3>& corners() const noexcept { return corners_; }

  void update() override;
  void onDisable() override;

  static void reflect(Reflector<NavMeshAgent>& r);

 private:
  bool findMesh();
  bool locate();
  void replan();
  void step(float dt);
  void face(const glm::vec3& direction, float dt);
  /// Where the node stands: its point on the mesh, lifted as it was placed.
  [[nodiscard]] glm::vec3 standing() const noexcept;

  std::shared_ptr<const NavMesh> mesh_;
  NavPoint at_;        // where it stands on the mesh
  NavPoint goal_;      // the chosen destination on the mesh
  float lift_ = 0.0f;  // the node's height above the mesh where it was found on it
  std::vector<glm::vec3> corners_;
  glm::vec3 velocity_{0.0f};
  bool hasPath_ = false;
  bool warnedNoMesh_ = false;
};

}  // namespace pounce

// PhysicsWorld: the Bullet world behind the scene's colliders, rigid bodies and character
// controllers. It is a System (its fixedStep runs after each step's fixed updates) and a
// service: whoever creates it provides it with services.provide<PhysicsWorld>(&world), and
// colliders find it there when they are switched on. It must outlive the scenes that use it.
//
// One fixed step, in this order:
//  1. every collider's pose is taken from its node when the node moved (world stamps tell);
//     shape fields changed since the last step rebuild that shape;
//  2. Bullet advances by dt;
//  3. dynamic bodies write their poses back to their nodes;
//  4. contacts are worked out from where the nodes are now;
//  5. events are delivered, after Bullet is done, in a fixed order: every trigger exit, then
//     every trigger enter, then every collision enter, each sorted by the colliders' order of
//     entering the world. Handlers may destroy nodes or switch colliders off; an event whose
//     collider has left the world by the time its turn comes is dropped.
//
// Who hears what: for a pair (A, B), the components of A's node hear about B, and, when A
// belongs to a rigid body on another node, so do the components of that body's node; then
// the same for B's side. Only enabled components on active nodes are called.
// - onTriggerEnter/onTriggerExit(other): any two colliders of which at least one is a
//   trigger begin or stop overlapping. Static ones count too (a scripted move that sets a
//   position enters triggers).
// - onCollisionEnter(collision): two solid colliders begin touching and at least one of them
//   belongs to a rigid body or is a character controller.
// Colliders of one rigid body or of one character controller's subtree never pair with each
// other, nor do two colliders of one node.
//
// Queries (raycast, CharacterController::Move) see colliders where the last step put them,
// except colliders that entered the world since, which are brought up to date first (code
// that adds a collider usually sets its size right after). syncTransforms() brings every
// collider to where its node is now.
#pragma once

#include "engine/core/system.h"
#include "engine/physics/raycast.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace pounce {

class CharacterController;
class Collider;
class Rigidbody;
enum class CollisionFlags : std::uint8_t;

class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  /// Units per second squared; (0, -9.81, 0) by default.
  [[nodiscard]] glm::vec3 gravity() const noexcept { return gravity_; }
  void setGravity(const glm::vec3& g);

  /// Advances the world by `dt` game seconds and delivers the step's contact events.
  void fixedStep(Scene& scene, double dt) override;
  /// Takes every collider's pose from its node now (the first part of a step).
  void syncTransforms();

  /// The nearest collider along the ray within `maxDistance` (kUnlimited for no limit; both
  /// clamped to kMaxRayDistance). `direction` need not be unit; a zero one hits nothing.
  [[nodiscard]] std::optional<RaycastHit> raycast(
      const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kUnlimited,
      QueryTriggers triggers = QueryTriggers::Ignore) const;
  /// The same along a ray, e.g. one a camera makes through a screen point.
  [[nodiscard]] std::optional<RaycastHit> raycast(
      const Ray& ray, float maxDistance = kUnlimited,
      QueryTriggers triggers = QueryTriggers::Ignore) const;

  /// Colliders in the world now (enabled, on active nodes).
  [[nodiscard]] std::size_t colliderCount() const noexcept;

  struct State;  // the Bullet objects and the bookkeeping, private to the module

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  CollisionFlags move(CharacterController& controller, const glm::vec3& displacement);

  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<State> state_;
};

}  // namespace pounce

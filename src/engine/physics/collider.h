// Collider: the base of every shape that takes part in physics (box, sphere, capsule and the
// character controller), and Collision, what a collision-enter event tells each side.
//
// A collider is in the physics world while it is enabled and its node is active in the
// hierarchy; otherwise it takes part in nothing (no contacts, no events, no ray hits).
// Switching it off drops its contacts silently: no trigger-exit is sent for them.
// Its pose follows its node (position, rotation, lossy scale) at every physics step; shape
// fields (size, radius, height, centre, isTrigger) may be changed at any time and are
// picked up at the next step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_world.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace pounce {

class Rigidbody;
namespace physics_detail {
struct ColliderProxy;
}

/// A primitive shape in the collider's own frame, before the node's scale.
struct ShapeDescription {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  /// Box: full size; sphere: radius in x; capsule (upright): radius in x, total height in y.
  glm::vec3 dims{1.0f};
  float grow = 0.0f;  ///< world units added on every side after scaling (a controller's skin)
  bool operator==(const ShapeDescription&) const = default;
};

class Collider : public Component {
  POUNCE_COMPONENT(Collider)
 public:
  glm::vec3 center{0.0f};  ///< shape centre in the node's local space
  bool isTrigger = false;  ///< a trigger volume reports overlaps and never blocks

  /// The rigid body this collider moves with (on its node or the nearest above), or nullptr.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  /// In the physics world right now (enabled, active, and a PhysicsWorld is provided).
  [[nodiscard]] bool inWorld() const noexcept { return proxy_ != nullptr; }

  /// The primitive this collider is, before scaling.
  [[nodiscard]] virtual ShapeDescription shapeDescription() const = 0;

  void onEnable() override;
  void onDisable() override;

  static void reflect(Reflector<Collider>& r);

 protected:
  /// Trigger flag as the world sees it (a character controller is always solid).
  [[nodiscard]] virtual bool triggerFlag() const noexcept { return isTrigger; }
  /// The world it is in, or nullptr.
  [[nodiscard]] PhysicsWorld* world() const noexcept { return world_; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::State;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderProxy* proxy_ = nullptr;
};

/// What a collision-enter event tells one side about the other. Only valid during the call.
struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  Node* node = nullptr;              ///< the other collider's node
  Node* rigidbodyNode = nullptr;     ///< the other's rigid body node, or nullptr
  Collider* thisCollider = nullptr;  ///< the receiving side's own collider in this contact
  glm::vec3 point{0.0f};             ///< world contact point (the deepest one)
  glm::vec3 normal{0.0f};            ///< unit, pointing from the other collider toward this side

  /// The other object: its rigid body's node when it has one, else its collider's node.
  [[nodiscard]] Node* owner() const noexcept { return rigidbodyNode ? rigidbodyNode : node; }
};

}  // namespace pounce

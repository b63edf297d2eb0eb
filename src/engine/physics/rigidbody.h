// Rigidbody: makes its node a simulated body. The solid colliders on its node and below it
// (down to the next Rigidbody) form its shape; trigger colliders below it ride along and
// report their events to the body's node as well. Its centre of mass is the node's origin.
//
// Dynamic bodies (isKinematic false) are moved by the simulation and their node follows
// after each step; setting the node's position or rotation teleports the body. Kinematic
// bodies follow their node and push dynamic ones. Bodies never fall asleep.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_world.h"

#include <glm/vec3.hpp>

#include <string_view>

namespace pounce {

namespace physics_detail {
struct BodyProxy;
}

/// Axes a body may not move along or turn about, in world axes. Scene data is an object of
/// the flags that are set, e.g. {"freezePositionX": true}; absent flags are clear.
struct RigidbodyConstraints {
  static constexpr std::string_view TypeName = "RigidbodyConstraints";
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  bool operator==(const RigidbodyConstraints&) const = default;
  static void reflect(Reflector<RigidbodyConstraints>& r);
};

/// How addForce reads its vector.
enum class ForceMode {
  Force,    ///< newtons, spread over the next step
  Impulse,  ///< newton-seconds, applied at once
};

class Rigidbody : public Component {
  POUNCE_COMPONENT(Rigidbody)
 public:
  float mass = 1.0f;         ///< kg; values below 0.001 are read as 0.001
  bool isKinematic = false;  ///< follows its node instead of being simulated
  bool useGravity = true;
  RigidbodyConstraints constraints;

  /// World velocity in units per second; a kinematic body's is that of its last move.
  [[nodiscard]] glm::vec3 velocity() const;
  /// Frozen axes stay at zero. Kept and applied when the body enters the world.
  void setVelocity(const glm::vec3& v);
  /// World angular velocity in radians per second.
  [[nodiscard]] glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);
  /// Pushes a dynamic body through its centre of mass; ignored for kinematic bodies.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  void onEnable() override;
  void onDisable() override;

  static void reflect(Reflector<Rigidbody>& r);

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::State;
  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyProxy* proxy_ = nullptr;
  glm::vec3 pendingVelocity_{0.0f};
  glm::vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace pounce

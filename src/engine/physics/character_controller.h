// CharacterController: an upright capsule moved by move(displacement), which sweeps it
// through the world and slides it along solid colliders (our own collide-and-slide on
// Bullet's convex sweeps, not Bullet's kinematic character controller).
//
// - It keeps `skinWidth` between its capsule and the surfaces it rests against; anything it
//   touches that closely counts as touching (ground contact, collision and trigger events).
// - A horizontal move blocked by a wall tries again `stepOffset` higher and keeps that try
//   only if it got further and lands on walkable ground: small ledges are climbed, tall ones
//   stop it. Surfaces steeper than `slopeLimit` act as walls.
// - Trigger volumes never block it; it enters them like any collider.
// - Its node's rotation does not turn the capsule; its lossy scale does size it.
// - Switched off (or on an inactive node) it takes part in nothing and Move does nothing;
//   setting the node's position still moves it.
// Queries see other colliders where the last physics step put them (see PhysicsWorld).
#pragma once

#include "engine/physics/collider.h"

#include <cstdint>

namespace pounce {

/// Which sides of the capsule touched something during a move (bit flags).
enum class CollisionFlags : std::uint8_t {
  None = 0,
  Sides = 1,  ///< a wall or a slope steeper than the limit
  Above = 2,  ///< a ceiling
  Below = 4,  ///< walkable ground
};
[[nodiscard]] constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) noexcept {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr bool any(CollisionFlags f, CollisionFlags test) noexcept {
  return (static_cast<std::uint8_t>(f) & static_cast<std::uint8_t>(test)) != 0;
}

class CharacterController : public Collider {
  POUNCE_COMPONENT(CharacterController)
 public:
  float radius = 0.5f;
  float height = 2.0f;       ///< end to end, caps included; never less than twice the radius
  float stepOffset = 0.3f;   ///< tallest ledge it walks up, world units
  float slopeLimit = 45.0f;  ///< steepest walkable slope, degrees from flat
  float skinWidth = 0.02f;   ///< gap kept to surfaces it rests against, world units

  /// Moves by `displacement` (world units) at once, colliding and sliding; returns what
  /// it touched. Does nothing while the controller is not in the world.
  CollisionFlags move(glm::vec3 displacement);
  /// Walkable ground was touched during the last Move (false before any Move).
  [[nodiscard]] bool isGrounded() const noexcept { return any(flags_, CollisionFlags::Below); }
  /// What the last Move touched.
  [[nodiscard]] CollisionFlags collisionFlags() const noexcept { return flags_; }

  /// The contact capsule: its own, grown by skinWidth and a little more, so that what it
  /// rests against overlaps it.
  [[nodiscard]] ShapeDescription shapeDescription() const override;
  static void reflect(Reflector<CharacterController>& r);

 protected:
  [[nodiscard]] bool triggerFlag() const noexcept override { return false; }

 private:
  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace pounce

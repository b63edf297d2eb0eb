/*
 * Holds a body's settings and passes velocities and pushes on to Bullet while the body is in a
 * physics world. Enabling looks the world up among the services and joins it, which sets proxy_;
 * disabling leaves it. While proxy_ is null, the pending velocities stand in for Bullet's. Changed
 * settings are not sent from here: the world compares them at its next sync.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/physics/world_state.h"

#include <fmt/format.h>

namespace pounce {

using physics_detail::toBt;
using physics_detail::toGlm;

void RigidbodyConstraints::reflect(Reflector<RigidbodyConstraints>& r) {
  r.field("freezePositionX", &RigidbodyConstraints::freezePositionX)
      .field("freezePositionY", &RigidbodyConstraints::freezePositionY)
      .field("freezePositionZ", &RigidbodyConstraints::freezePositionZ)
      .field("freezeRotationX", &RigidbodyConstraints::freezeRotationX)
      .field("freezeRotationY", &RigidbodyConstraints::freezeRotationY)
      .field("freezeRotationZ", &RigidbodyConstraints::freezeRotationZ);
}

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
  r.field("mass", &Rigidbody::mass)
      .range(0, 1e9)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("constraints", &Rigidbody::constraints);
}

namespace {
// Zeroes the flagged axes: (3, 4, 5) with only y set gives (3, 0, 5).
glm::vec3 mask(const glm::vec3& v, bool x, bool y, bool z) {
  return {x ? 0.0f : v.x, y ? 0.0f : v.y, z ? 0.0f : v.z};
}
}  // namespace

glm::vec3 Rigidbody::velocity() const {
  if (!proxy_) return pendingVelocity_;
  return toGlm(proxy_->body->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  const RigidbodyConstraints& k = constraints;
  pendingVelocity_ = mask(v, k.freezePositionX, k.freezePositionY, k.freezePositionZ);
  // A kinematic body's velocity comes from its node's moves, so Bullet isn't given this one.
  if (proxy_ && !isKinematic) proxy_->body->setLinearVelocity(toBt(pendingVelocity_));
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (!proxy_) return pendingAngularVelocity_;
  return toGlm(proxy_->body->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  const RigidbodyConstraints& k = constraints;
  pendingAngularVelocity_ = mask(w, k.freezeRotationX, k.freezeRotationY, k.freezeRotationZ);
  if (proxy_ && !isKinematic) proxy_->body->setAngularVelocity(toBt(pendingAngularVelocity_));
}

// Outside a world the push is dropped, not kept for later as a velocity is. On a 2 kg body an
// impulse of 4 adds 2 units per second at once; a force of 4 adds 0.04 over a 0.02 s step.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (!proxy_ || isKinematic) return;
  btRigidBody& body = *proxy_->body;
  if (mode == ForceMode::Force) {
    body.applyCentralForce(toBt(force));
  } else {
    body.applyCentralImpulse(toBt(force));
  }
}

void Rigidbody::onEnable() {
  auto* world = services().find<PhysicsWorld>();
  if (!world) {
    log::warning(fmt::format(
        "physics: [{}] Rigidbody found no physics world among the services; it stays still",
        node().path()));
    return;
  }
  world->add(*this);
}

void Rigidbody::onDisable() {
  // Null if no world was found, or if the world was destroyed first, as its State clears this
  // pointer.
  if (world_) world_->remove(*this);
}

}  // namespace pounce

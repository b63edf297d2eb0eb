/*
 * Lists the primitive colliders' fields for reflection and ties a collider's stay in the physics
 * world to its component's enabling: onEnable finds the world among the services and joins it,
 * onDisable leaves it.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_state.h"

#include <fmt/format.h>

namespace pounce {

void Collider::reflect(Reflector<Collider>& r) {
  r.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
}

void BoxCollider::reflect(Reflector<BoxCollider>& r) {
  r.inherit<Collider>().field("size", &BoxCollider::size);
}

void SphereCollider::reflect(Reflector<SphereCollider>& r) {
  r.inherit<Collider>().field("radius", &SphereCollider::radius).range(0, 1e6);
}

void CapsuleCollider::reflect(Reflector<CapsuleCollider>& r) {
  r.inherit<Collider>()
      .field("radius", &CapsuleCollider::radius)
      .range(0, 1e6)
      .field("height", &CapsuleCollider::height)
      .range(0, 1e6);
}

Rigidbody* Collider::attachedRigidbody() const {
  // While in the world, the proxy's record is the answer, so a null body means no rigid body and
  // the hierarchy is not searched; only a collider outside the world looks up its parents.
  if (proxy_) return proxy_->body ? proxy_->body->rigidbody : nullptr;
  return node().getComponentInParent<Rigidbody>();
}

void Collider::onEnable() {
  auto* world = services().find<PhysicsWorld>();
  if (!world) {
    log::warning(
        fmt::format("physics: [{}] {} found no physics world among the services; it takes no part",
                    node().path(), typeName()));
    return;
  }
  world->add(*this);
}

void Collider::onDisable() {
  // onEnable may have found no world to join, which leaves nothing to remove.
  if (world_) world_->remove(*this);
}

}  // namespace pounce

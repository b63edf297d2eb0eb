/*
 * Hands the five physics component types to the registry in one chained call, keeping no state of
 * its own.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/registry.h"
#include "engine/physics/physics.h"

namespace pounce {

void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.add<BoxCollider>()
      .add<SphereCollider>()
      .add<CapsuleCollider>()
      .add<CharacterController>()
      .add<Rigidbody>();
}

}  // namespace pounce

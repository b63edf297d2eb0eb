// Registers the physics components by name, so scene files can place them.
#pragma once

namespace pounce {

class ComponentRegistry;

/// Adds BoxCollider, SphereCollider, CapsuleCollider, CharacterController and Rigidbody.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace pounce

// Physics over Bullet: colliders and trigger volumes with their events, rigid bodies with
// constraints, the character controller and ray casts. Include this for all of it.
#pragma once

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigidbody.h"

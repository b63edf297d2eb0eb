/*
 * Logs the name of the collision's owner at debug level, and does nothing when the collision has
 * no owner.
 */
#include "actors/cat_obstacle.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"

namespace {
const pounce::ComponentRegistration<CatObstacle> catObstacleRegistration;
}  // namespace

void CatObstacle::onCollisionEnter(const pounce::Collision& collision) {
  if (const pounce::Node* other = collision.owner()) pounce::log::debug(other->name());
}

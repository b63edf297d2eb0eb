/*
 * Logs the name of the collision's owner, and nothing when it has none.
 */
#include "actors/cat_obstacle.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"

void CatObstacle::onCollisionEnter(const pounce::Collision& collision) {
  if (const pounce::Node* other = collision.owner()) pounce::log::info(other->name());
}

/*
 * Ends the level as lost once the node has stayed below a set height for long enough in one
 * unbroken stretch; update() adds up that time across calls while the level is being played.
 */
#include "cat/floor_safety_net.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "game/game_manager.h"

#include <fmt/format.h>

namespace {
const pounce::ComponentRegistration<FloorSafetyNet> floorSafetyNetRegistration;
}  // namespace

void FloorSafetyNet::reflect(pounce::Reflector<FloorSafetyNet>& r) {
  r.field("lowestHeight", &FloorSafetyNet::lowestHeight)
      .range(-1000, 1000)
      .field("graceSeconds", &FloorSafetyNet::graceSeconds)
      .range(0, 10);
}

void FloorSafetyNet::update() {
  GameManager* game = GameManager::Instance.get();
  if (!game || !game->gameStart || game->gameEnd) return;
  const float height = node().position().y;
  // A height exactly at the limit counts as not fallen, and a single such update discards the time
  // gathered so far.
  if (height >= lowestHeight) {
    belowFor_ = 0.0;
    return;
  }
  // Counted in game time, so every frame rate waits the same moment.
  belowFor_ += services().time.deltaTime;
  if (belowFor_ < graceSeconds) return;
  pounce::log::info(fmt::format("cat: [{}] fell below the floor (height {:.2f}); the level is lost",
                                node().path(), height));
  game->GameFailed();
}

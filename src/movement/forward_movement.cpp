/*
 * Moves the node one step per frame along its own z axis, gated by the GameManager's start and end
 * flags and by move.
 */
#include "movement/forward_movement.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "game/game_manager.h"

namespace {
const pounce::ComponentRegistration<ForwardMovement> forwardMovementRegistration;
}  // namespace

void ForwardMovement::reflect(pounce::Reflector<ForwardMovement>& r) {
  r.field("speed", &ForwardMovement::speed)
      .field("anim", &ForwardMovement::anim)
      .field("move", &ForwardMovement::move)
      .method("Stop", &ForwardMovement::Stop);
}

void ForwardMovement::update() {
  // The flags are read every frame, so the run stops by itself when the level ends.
  const GameManager* game = GameManager::Instance.get();
  if (!game || !game->gameStart || game->gameEnd || !move) return;
  // Written only when it is off; the early return above leaves "run" as it was.
  if (anim && !anim->getBool("run")) anim->setBool("run", true);
  // At speed 6, a 0.02 s frame moves it 0.12 units.
  node().translate({0.0f, 0.0f, static_cast<float>(services().time.deltaTime) * speed},
                   pounce::Space::Self);
}

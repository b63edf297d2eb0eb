// Every component type of the game, registered for scene files and scripted calls. Each one
// registers itself in its own file; linking pounce_game_components brings them all in.
#pragma once

#include "engine/core/registry.h"

inline void registerGameComponents(pounce::ComponentRegistry& registry) {
  pounce::addSelfRegisteredTypes(registry);
}

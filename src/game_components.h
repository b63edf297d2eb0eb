// Every component type of the game, registered for scene files and scripted calls.
#pragma once

#include "engine/core/registry.h"

void registerGameComponents(pounce::ComponentRegistry& registry);

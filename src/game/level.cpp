// Registers the components level.h defines, which live in the header.
#include "game/level.h"

#include "engine/core/registry.h"

namespace {
const pounce::ComponentRegistration<Level> levelRegistration;
}  // namespace

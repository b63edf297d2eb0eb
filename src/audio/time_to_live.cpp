// Registers the components time_to_live.h defines, which live in the header.
#include "audio/time_to_live.h"

#include "engine/core/registry.h"

namespace {
const pounce::ComponentRegistration<TimeToLive> timeToLiveRegistration;
}  // namespace

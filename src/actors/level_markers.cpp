// Registers the components level_markers.h defines, which live in the header.
#include "actors/level_markers.h"

#include "engine/core/registry.h"

namespace {
// These constants exist for the effect of their construction, and nothing here uses them by name.
// Each registers one type, so JumpZone and EndZone have entries beside their base Zone.
const pounce::ComponentRegistration<Zone> zoneRegistration;
const pounce::ComponentRegistration<JumpZone> jumpZoneRegistration;
// Dog looks for this type on the colliders it enters to end its run.
const pounce::ComponentRegistration<EndZone> endZoneRegistration;
const pounce::ComponentRegistration<EndTrigger> endTriggerRegistration;
const pounce::ComponentRegistration<DogZone> dogZoneRegistration;
const pounce::ComponentRegistration<AttackZone> attackZoneRegistration;
const pounce::ComponentRegistration<Bed> bedRegistration;
const pounce::ComponentRegistration<Breakable> breakableRegistration;
const pounce::ComponentRegistration<Jumpable> jumpableRegistration;
}  // namespace

/*
 * Halts waypoint movement in two steps on successive frames, begun by StopMouse; a component that
 * is absent has its step skipped.
 */
#include "actors/mouse.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/waypoint_follower.h"

namespace {
const pounce::ComponentRegistration<Mouse> mouseRegistration;
}  // namespace

void Mouse::reflect(pounce::Reflector<Mouse>& r) {
  r.method("StopMouse", &Mouse::StopMouse).method("StopNav", &Mouse::StopNav);
}

void Mouse::StopMouse() {
  startRoutine(StopNav());
}

pounce::Routine Mouse::StopNav() {
  if (auto* follower = node().getComponent<pounce::WaypointFollower>()) {
    follower->stop();
    follower->setEnabled(false);
  }
  co_await pounce::nextFrame();
  // The agent is looked up after the wait, so no pointer to it is held across the frame.
  if (auto* agent = node().getComponent<pounce::NavMeshAgent>()) agent->setEnabled(false);
}

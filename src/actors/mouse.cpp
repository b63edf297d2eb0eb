#include "actors/mouse.h"

#include "engine/core/node.h"

namespace {
// The follower and the agent are found by their registered names, so the mouse works with
// whichever navigation components the level gives it.
pounce::Component* componentNamed(const pounce::Node& node, std::string_view type) {
  for (const auto& c : node.components()) {
    if (c->alive() && c->typeName() == type) return c.get();
  }
  return nullptr;
}
}  // namespace

void Mouse::reflect(pounce::Reflector<Mouse>& r) {
  r.method("StopMouse", &Mouse::StopMouse).method("StopNav", &Mouse::StopNav);
}

void Mouse::StopMouse() {
  startRoutine(StopNav());
}

pounce::Routine Mouse::StopNav() {
  if (pounce::Component* follower = componentNamed(node(), "WaypointFollower")) {
    follower->call("Stop");
    follower->setEnabled(false);
  }
  co_await pounce::nextFrame();
  if (pounce::Component* agent = componentNamed(node(), "NavMeshAgent")) agent->setEnabled(false);
}

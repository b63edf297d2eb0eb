#include "actors/mouse_flee.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/waypoint_follower.h"

#include <glm/geometric.hpp>

namespace {
const pounce::ComponentRegistration<MouseFlee> mouseFleeRegistration;
}  // namespace

void MouseFlee::reflect(pounce::Reflector<MouseFlee>& r) {
  r.field("cat", &MouseFlee::cat)
      .field("fleeDistance", &MouseFlee::fleeDistance)
      .range(0, 100)
      .field("calmSeconds", &MouseFlee::calmSeconds)
      .range(0, 60)
      .method("TurnAbout", &MouseFlee::TurnAbout);
}

void MouseFlee::update() {
  calm_ -= services().time.deltaTime;
  const auto* follower = getComponent<pounce::WaypointFollower>();
  const auto* agent = getComponent<pounce::NavMeshAgent>();
  if (!cat || !follower || !follower->enabled() || follower->stopped() || !agent || calm_ > 0.0) {
    return;
  }
  glm::vec3 toCat = cat->position() - node().position();
  toCat.y = 0.0f;
  const glm::vec3 heading = agent->velocity();
  if (glm::length(toCat) < fleeDistance && glm::dot(toCat, heading) > 0.0f) TurnAbout();
}

void MouseFlee::TurnAbout() {
  auto* follower = getComponent<pounce::WaypointFollower>();
  if (!follower || follower->waypoints.empty()) return;
  // The same round backwards, laid out so that the index being walked to names the waypoint
  // behind the mouse: w'[i + m] = w[i - 1 - m].
  const auto& round = follower->waypoints;
  const std::size_t n = round.size();
  const std::size_t i = follower->currentIndex() % n;
  std::vector<pounce::Ref<pounce::Node>> back(n);
  for (std::size_t m = 0; m < n; ++m) back[(i + m) % n] = round[(i + 2 * n - 1 - m) % n];
  follower->waypoints = std::move(back);
  // Switching the follower off and on sends the agent to the new current waypoint.
  follower->setEnabled(false);
  follower->setEnabled(true);
  calm_ = calmSeconds;
}

/*
 * Gives the agent one waypoint at a time and polls its remaining distance to decide when to send
 * the next. Stopped and finished both end the polling, and nothing here clears either flag.
 */
#include "engine/nav/waypoint_follower.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

#include <fmt/format.h>

#include <algorithm>

namespace pounce {

void WaypointFollower::start() {
  agent_.reset(getComponent<NavMeshAgent>());
  if (!agent_) {
    log::warning(
        fmt::format("nav: [{}] has a WaypointFollower but no NavMeshAgent; it stays "
                    "where it is",
                    node().path()));
    return;
  }
  headFor(0);
}

void WaypointFollower::onEnable() {
  // The first enable may come before start() has found the agent, and start() sets off by itself.
  // Later ones must send the destination again because onDisable() reset the path.
  if (hasStarted() && agent_ && !stopped_ && !finished_) headFor(current_);
}

void WaypointFollower::onDisable() {
  if (agent_) agent_->resetPath();
}

void WaypointFollower::stop() {
  stopped_ = true;
  if (agent_) agent_->resetPath();
}

bool WaypointFollower::arrived() const {
  // The path test comes first because the remaining distance is 0 without a path and would pass
  // for an arrival.
  return agent_->hasPath() &&
         agent_->remainingDistance() <= std::max(arriveDistance, agent_->stoppingDistance);
}

void WaypointFollower::headFor(std::size_t index) {
  // Destroyed waypoints, and those off the mesh, are passed over; when none is left the walk
  // is over.
  for (std::size_t tries = 0; tries < waypoints.size(); ++tries) {
    // With three waypoints and index 1 the order is 1, 2, 0; without loop the wrap to 0 ends the
    // search.
    const std::size_t i = (index + tries) % waypoints.size();
    if (i < index && !loop) break;
    const Ref<Node>& w = waypoints[i];
    if (w && agent_->setDestination(w->position())) {
      current_ = i;
      return;
    }
  }
  finished_ = true;
}

void WaypointFollower::update() {
  if (stopped_ || finished_ || !agent_ || !agent_->enabled() || !arrived()) return;
  if (current_ + 1 < waypoints.size()) {
    headFor(current_ + 1);
  } else if (loop) {
    headFor(0);
  } else {
    finished_ = true;
  }
}

void WaypointFollower::reflect(Reflector<WaypointFollower>& r) {
  r.field("waypoints", &WaypointFollower::waypoints)
      .field("loop", &WaypointFollower::loop)
      .field("arriveDistance", &WaypointFollower::arriveDistance)
      .range(0, 1000)
      .method("Stop", &WaypointFollower::stop);
}

}  // namespace pounce

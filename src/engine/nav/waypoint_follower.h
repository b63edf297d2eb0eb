// WaypointFollower: leads the NavMeshAgent on its own node through the scene's waypoints in
// order, handing it the next one when it comes within `arriveDistance` of the current one;
// after the last it starts again at the first (`loop`) or stays at the last. `stop()` (also by
// name, "Stop") ends the walk and halts the agent where it stands; switching the follower off
// halts it too, and switching it on again (unless stopped) walks on to the current waypoint.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh_agent.h"

#include <cstddef>
#include <vector>

namespace pounce {

class WaypointFollower : public Component {
  POUNCE_COMPONENT(WaypointFollower)
 public:
  std::vector<Ref<Node>> waypoints;  ///< visited in this order; destroyed ones are skipped
  bool loop = true;                  ///< after the last, start again at the first
  float arriveDistance = 0.1f;       ///< units from a waypoint (along the path) that count as there

  /// Ends the walk for good (for this scene): the agent stops where it stands.
  void stop();
  [[nodiscard]] bool stopped() const noexcept { return stopped_; }
  /// The waypoint being walked to (or, once a path without loop is done, the last one).
  [[nodiscard]] std::size_t currentIndex() const noexcept { return current_; }
  /// It reached the last waypoint of a path that does not loop.
  [[nodiscard]] bool finished() const noexcept { return finished_; }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  static void reflect(Reflector<WaypointFollower>& r);

 private:
  /// Sends the agent to the waypoint `index`, or to the next one that still exists after it.
  void headFor(std::size_t index);
  [[nodiscard]] bool arrived() const;

  Ref<NavMeshAgent> agent_;
  std::size_t current_ = 0;
  bool stopped_ = false;
  bool finished_ = false;
};

}  // namespace pounce

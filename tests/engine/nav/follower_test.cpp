// The follower over a real baked mesh: waypoints in order, looping or not, and every way of
// halting the walk leaving the walker where it stands.
#include "nav_room.h"

#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <functional>

namespace pounce::testing {
namespace {

const std::vector<glm::vec3> kCorners = {
    {2.0f, 0, 2.0f}, {-2.0f, 0, 2.0f}, {-2.0f, 0, -2.0f}, {2.0f, 0, -2.0f}};

// The waypoints the walker came within reach of, in order (each visit once).
std::vector<int> visits(NavRoom& room, double seconds) {
  std::vector<int> seen;
  for (double t = 0; t < seconds; t += GameWorld::kFrame) {
    room.world().frames(1);
    const glm::vec3 p = room.walker().position();
    for (int i = 0; i < static_cast<int>(kCorners.size()); ++i) {
      if (glm::length(p - kCorners[i]) < 0.15f && (seen.empty() || seen.back() != i))
        seen.push_back(i);
    }
  }
  return seen;
}

TEST(WaypointFollower, VisitsTheWaypointsInOrderLoopingOrStoppingAtTheLast) {
  struct Case {
    bool loop;
    std::vector<int> expected;
  };
  for (const Case& c : {Case{true, {0, 1, 2, 3, 0, 1}}, Case{false, {0, 1, 2, 3}}}) {
    SCOPED_TRACE(c.loop);
    RoomLayout layout;
    layout.waypoints = kCorners;
    layout.loop = c.loop;
    NavRoom room(layout);
    room.play();
    // Four sides of 4 m at 1.5 m/s, with the turns: a round takes about 12 s.
    std::vector<int> seen = visits(room, 22.0);
    seen.resize(std::min(seen.size(), c.expected.size()));
    EXPECT_EQ(seen, c.expected);
    if (!c.loop) {
      EXPECT_TRUE(room.follower().finished());
      EXPECT_LT(glm::length(room.walker().position() - kCorners.back()), 0.12f);
    }
  }
}

TEST(WaypointFollower, PassesOverADestroyedWaypoint) {
  RoomLayout layout;
  layout.waypoints = kCorners;
  layout.loop = false;
  NavRoom room(layout);
  room.play();
  room.world().scene().find("/Level/Waypoints/W1")->destroy();
  EXPECT_EQ(visits(room, 14.0), (std::vector<int>{0, 2, 3}));
}

TEST(WaypointFollower, EveryWayOfHaltingLeavesTheWalkerWhereItStands) {
  struct Case {
    const char* name;
    std::function<void(NavRoom&)> halt;
  };
  const Case cases[] = {
      {"stop", [](NavRoom& r) { r.follower().stop(); }},
      {"Stop by name", [](NavRoom& r) { EXPECT_EQ(r.follower().call("Stop"), ""); }},
      {"follower off", [](NavRoom& r) { r.follower().setEnabled(false); }},
      {"agent off", [](NavRoom& r) { r.agent().setEnabled(false); }},
      {"agent isStopped", [](NavRoom& r) { r.agent().isStopped = true; }},
      // The mouse's catch: stop the follower and switch it off, a frame later the agent.
      {"catch",
       [](NavRoom& r) {
         r.follower().stop();
         r.follower().setEnabled(false);
         r.world().frames(1);
         r.agent().setEnabled(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomLayout layout;
    layout.waypoints = kCorners;
    NavRoom room(layout);
    room.play();
    room.world().seconds(1.0);
    ASSERT_GT(glm::length(room.agent().velocity()), 0.5f);  // walking at speed
    const glm::vec3 there = room.walker().position();
    c.halt(room);
    room.world().seconds(3.0);
    EXPECT_EQ(room.walker().position(), there);
  }
}

TEST(WaypointFollower, StopStaysStoppedWhenSwitchedOnAgain) {
  RoomLayout layout;
  layout.waypoints = kCorners;
  NavRoom room(layout);
  room.play();
  room.world().seconds(1.0);
  room.follower().stop();
  room.follower().setEnabled(false);
  room.follower().setEnabled(true);
  const glm::vec3 there = room.walker().position();
  room.world().seconds(2.0);
  EXPECT_EQ(room.walker().position(), there);
  EXPECT_FALSE(room.agent().hasPath());
}

}  // namespace
}  // namespace pounce::testing

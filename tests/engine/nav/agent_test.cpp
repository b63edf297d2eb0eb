// The agent over a real baked mesh: around the box, to its stopping distance, and the same
// steps bit for bit on every run.
#include "nav_room.h"

#include "engine/core/node.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pounce::testing {
namespace {

// How far the point is inside the box's footprint (negative: outside), in the floor's plane.
float depthInBox(const glm::vec3& p, const RoomLayout& room) {
  const glm::vec3 half = room.boxSize * 0.5f;
  return std::min(half.x - std::abs(p.x - room.boxCenter.x),
                  half.z - std::abs(p.z - room.boxCenter.z));
}

TEST(NavMeshAgent, WalksAroundTheBoxAndStopsWithinItsStoppingDistance) {
  for (const float stopping : {0.0f, 0.4f}) {
    SCOPED_TRACE(stopping);
    RoomLayout layout;
    layout.stoppingDistance = stopping;
    NavRoom room(layout);
    room.play();
    const glm::vec3 goal(0.2f, 0.0f, 2.0f);  // straight behind the box
    ASSERT_TRUE(room.agent().setDestination(goal));
    float deepest = -1e9f, widest = 0.0f;
    room.walkUntilArrived(10.0, [&] {
      const glm::vec3 p = room.walker().position();
      deepest = std::max(deepest, depthInBox(p, layout));
      widest = std::max(widest, std::abs(p.x));
    });
    // Never closer to the box than the baked clearance (less one cell of the bake's grid).
    EXPECT_LT(deepest, -(layout.agentRadius - 0.05f));
    EXPECT_GT(widest, layout.boxSize.x * 0.5f);  // it went round, not through
    const float left = glm::length(room.walker().position() - goal);
    EXPECT_LE(left, stopping + 0.02f);
    EXPECT_GE(left, stopping - 0.05f);  // and not past where it should stop
    EXPECT_TRUE(room.agent().hasPath());
  }
}

TEST(NavMeshAgent, FacesWhereItWalks) {
  NavRoom room;
  room.play();
  ASSERT_TRUE(room.agent().setDestination({2.5f, 0.0f, -2.0f}));  // due +x, nothing between
  room.world().seconds(0.5);
  const glm::vec3 forward = room.walker().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
  EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
}

TEST(NavMeshAgent, OffTheMeshItWarnsAndStays) {
  NavRoom room;
  room.play();
  room.walker().setPosition({0.0f, 0.0f, 40.0f});
  EXPECT_FALSE(room.agent().setDestination({0.0f, 0.0f, 2.0f}));
  room.world().seconds(0.5);
  EXPECT_EQ(room.walker().position(), glm::vec3(0.0f, 0.0f, 40.0f));
  ASSERT_EQ(room.world().warnings().size(), 1u);
  EXPECT_EQ(room.world().warnings()[0],
            "nav: [/Level/Walker] stands off its navigation mesh at (0.000, 0.000, 40.000); it "
            "stays where it is");
}

// The positions of a walk through the waypoints, as raw bits.
std::vector<glm::vec3> walk() {
  RoomLayout layout;
  layout.waypoints = {{2.0f, 0, 2.0f}, {-2.0f, 0, 2.0f}, {-2.0f, 0, -2.0f}};
  NavRoom room(layout);
  room.play();
  std::vector<glm::vec3> path;
  for (int f = 0; f < 600; ++f) {
    room.world().frames(1);
    path.push_back(room.walker().position());
  }
  return path;
}

TEST(NavMeshAgent, TwoRunsWalkTheSamePathBitForBit) {
  const std::vector<glm::vec3> a = walk();
  const std::vector<glm::vec3> b = walk();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)), 0);
  EXPECT_GT(glm::length(a.back() - a.front()), 1.0f);  // it did walk
}

}  // namespace
}  // namespace pounce::testing

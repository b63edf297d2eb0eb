// The mouse level of the bundled house over its baked navigation mesh: the mouse runs its loop
// round the furniture, and a catch stops it for good where it stands.
#include "actors/mouse.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/ui/toggle.h"
#include "house_run.h"
#include "house_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace pounce::testing {
namespace {

constexpr const char* kMouse = "/Levels/Level1/Mouse";

// Level 1 started from the menu, as a player starts it.
void startMouseLevel(HouseWorld& house) {
  house.world.store().setInt("CurrentLevel", 0);
  house.world.load();
  house.world.frames(2);
  house.component<Toggle>(kPlay).setIsOn(true);
  house.world.frames(1);
}

// How far `point` (on the floor) is outside the furniture's colliders in the room, on the floor's
// plane: negative inside one.
float clearanceFromFurniture(Node& room, const glm::vec3& point) {
  float nearest = INFINITY;
  const std::function<void(Node&)> visit = [&](Node& n) {
    for (const auto& c : n.components()) {
      auto* collider = dynamic_cast<Collider*>(c.get());
      if (!collider || collider->isTrigger || !collider->enabled()) continue;
      glm::vec3 local = n.inverseTransformPoint(point) - collider->center;
      if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
        if (collider->center.y + box->size.y / 2 < 0.05f) continue;  // the floor itself
        const float dx = std::abs(local.x) - box->size.x / 2;
        const float dz = std::abs(local.z) - box->size.z / 2;
        nearest = std::min(nearest, dx > 0 && dz > 0 ? std::hypot(dx, dz) : std::max(dx, dz));
      } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
        nearest = std::min(nearest, std::hypot(local.x, local.z) - capsule->radius);
      } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
        nearest = std::min(nearest, std::hypot(local.x, local.z) - sphere->radius);
      }
    }
    for (const auto& child : n.children()) visit(*child);
  };
  visit(room);
  return nearest;
}

TEST(MouseLevel, TheMouseRunsItsLoopInOrderKeepingClearOfTheFurniture) {
  HouseWorld house;
  startMouseLevel(house);
  Node& mouse = *house.world.scene().find(kMouse);
  const auto& path = house.component<WaypointFollower>(kMouse).waypoints;
  ASSERT_GE(path.size(), 4u);

  std::vector<std::size_t> reached;
  float closest = INFINITY;
  // Two laps: the loop is about twenty metres long.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    house.world.frames(1);
    const glm::vec3 at = mouse.position();
    closest = std::min(closest, clearanceFromFurniture(*house.world.scene().find("/House"), at));
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (glm::length(at - path[i]->position()) < 0.35f && (reached.empty() || reached.back() != i))
        reached.push_back(i);
    }
  }
  // It starts at the last waypoint, then goes round in order and round again.
  std::vector<std::size_t> laps = {path.size() - 1};
  for (int lap = 0; lap < 2; ++lap) {
    for (std::size_t i = 0; i < path.size(); ++i) laps.push_back(i);
  }
  laps.resize(path.size() + 2);
  ASSERT_GE(reached.size(), laps.size()) << "the mouse did not finish a lap";
  reached.resize(laps.size());
  EXPECT_EQ(reached, laps);
  // The bake keeps walkers 0.12 from furniture; one leg runs straight across the coffee table.
  EXPECT_GT(closest, 0.06f);
}

TEST(MouseLevel, StopMouseHaltsTheFollowerAtOnceAndTheAgentOnTheNextFrameForGood) {
  HouseWorld house;
  startMouseLevel(house);
  house.world.seconds(1.5);
  Node& mouse = *house.world.scene().find(kMouse);
  auto& follower = house.component<WaypointFollower>(kMouse);
  auto& agent = house.component<NavMeshAgent>(kMouse);
  ASSERT_GT(glm::length(agent.velocity()), 1.0f) << "the mouse should be running";

  house.component<Mouse>(kMouse).StopMouse();
  EXPECT_TRUE(follower.stopped());
  EXPECT_FALSE(follower.enabled());
  EXPECT_TRUE(agent.enabled()) << "the agent is switched off a frame later";
  house.world.frames(1);
  EXPECT_FALSE(agent.enabled());

  const glm::vec3 stoppedAt = mouse.position();
  house.component<Mouse>(kMouse).StopMouse();  // a second catch changes nothing
  house.world.seconds(3.0);
  EXPECT_FALSE(follower.enabled());
  EXPECT_FALSE(agent.enabled());
  EXPECT_EQ(mouse.position(), stoppedAt);
  EXPECT_TRUE(house.world.warnings().empty());
}

}  // namespace
}  // namespace pounce::testing

/*
 * Casts rays through small scenes and checks which collider comes back, at what distance, and
 * which node counts as its owner. Scenes are laid out along +z so that expected distances follow
 * from the box positions. A fixed step runs before the first query because fields set after a
 * component is added reach the world at a step. Later switches of a component are queried without
 * another step.
 */
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace pounce::testing {
namespace {

// Everything lies on one line, nearest first: trigger at z = 2, disabled box at 3, inactive node
// at 4, wall at 6, another box at 9. A correct ray skips the first three and meets the wall's near
// face at 6 - 0.5 = 5.5.
TEST(Raycast, ReachesTheNearestSolidPastTriggersSwitchedOffAndInactiveColliders) {
  PhysicsFixture f;
  f.box("Trigger", {0, 0, 2}, {1, 1, 1}, true);
  BoxCollider& off = f.box("Off", {0, 0, 3}, {1, 1, 1});
  off.setEnabled(false);
  f.box("Hidden", {0, 0, 4}, {1, 1, 1}).node().setActive(false);
  BoxCollider& wall = f.box("Wall", {0, 0, 6}, {1, 1, 1});
  f.box("Behind", {0, 0, 9}, {1, 1, 1});
  f.step();

  auto hit = f.world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &wall);
  EXPECT_EQ(hit->node, &wall.node());
  EXPECT_EQ(hit->rigidbodyNode, nullptr);
  EXPECT_EQ(hit->owner(), &wall.node());
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 5.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

  // The same along a Ray whose direction is not unit length.
  auto viaRay = f.world.raycast(Ray{{0, 0, 0}, {0, 0, 3}});
  // Distance is in world units, not multiples of the direction: a direction of length 3 still
  // gives 5.5, not 1.83.
  ASSERT_TRUE(viaRay);
  EXPECT_EQ(viaRay->collider, &wall);
  EXPECT_NEAR(viaRay->distance, 5.5f, 1e-3f);

  auto withTriggers = f.world.raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, QueryTriggers::Include);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->node->name(), "Trigger");
  EXPECT_NEAR(withTriggers->distance, 1.5f, 1e-3f);

  EXPECT_FALSE(f.world.raycast({0, 0, 0}, {0, 0, 1}, 5.0f)) << "the wall is 5.5 away";
  EXPECT_FALSE(f.world.raycast({0, 0, 0}, {0, 0, 0})) << "no direction";
  EXPECT_FALSE(f.world.raycast({0, 0, 0}, {0, 0, -1}));
  auto fromInside = f.world.raycast({0, 0, 6}, {0, 0, 1});
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside->node->name(), "Behind")
      << "a ray starting inside the wall does not report it";

  off.setEnabled(true);
  // No step in between: enabling a collider must reach queries immediately, unlike a change to its
  // shape fields.
  auto again = f.world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->collider, &off) << "switched on, it is hit at once";
}

TEST(Raycast, ReportsTheColliderItsNodeAndTheRigidBodyItBelongsTo) {
  PhysicsFixture f;
  Node& body = f.node("Body", {0, 0, 10});
  body.addComponent<Rigidbody>().useGravity = false;
  // Positions are in world space even under a parent: the box sits at z = 10, not 20, which is why
  // the ray meets it at 9.5.
  Node& left = f.node("Left", {-2, 0, 10}, &body);
  auto& leftBox = left.addComponent<BoxCollider>();
  Node& right = f.node("Right", {2, 0, 10}, &body);
  auto& rightBox = right.addComponent<BoxCollider>();
  auto& cat = f.character("Cat", {0, 0, 20});
  f.step();

  for (auto [x, collider, node] :
       {std::tuple{-2.0f, &leftBox, &left}, std::tuple{2.0f, &rightBox, &right}}) {
    auto hit = f.world.raycast({x, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit) << x;
    EXPECT_EQ(hit->collider, collider) << x;
    EXPECT_EQ(hit->node, node) << x;
    EXPECT_EQ(hit->rigidbodyNode, &body) << x;
    EXPECT_EQ(hit->owner(), &body) << x;
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f) << x;
  }
  // Without its rigid body the colliders stay, as plain ones; with it again they belong to it.
  auto& rb = *body.getComponent<Rigidbody>();
  // With the body disabled, owner() falls back to the collider's own node.
  rb.setEnabled(false);
  auto plain = f.world.raycast({2, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->collider, &rightBox);
  EXPECT_EQ(plain->owner(), &right);
  rb.setEnabled(true);
  auto owned = f.world.raycast({2, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(owned);
  EXPECT_EQ(owned->owner(), &body);
  EXPECT_EQ(rightBox.attachedRigidbody(), &rb);

  // At x = 0 the ray passes between the two boxes, whose inner faces are at -1.5 and 1.5, and
  // reaches the cat behind them.
  auto atCat = f.world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(atCat);
  EXPECT_EQ(atCat->collider, &cat) << "a character controller is a solid collider";
}

}  // namespace
}  // namespace pounce::testing

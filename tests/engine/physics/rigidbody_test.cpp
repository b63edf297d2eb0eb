/*
 * Steps rigid bodies at 0.02 seconds and checks constraints, gravity, kinematic motion, large
 * numbers of contacts and repeatability. The ramp helper sets up the constraint test and also
 * feeds the pile, whose final poses are reduced to one number so that two runs can be compared.
 * Separate fixtures keep one simulation from affecting another. Expected positions come from
 * simple motion formulas, with tolerances where stepping or contacts add error.
 */
#include "physics_fixture.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>

namespace pounce::testing {
namespace {

// A ramp tilted 20 degrees, running downhill along the diagonal (+x, +z), and a ball on it.
Rigidbody& ballOnARamp(PhysicsFixture& f) {
  // The ramp's surface is at about y = 0.106 under the ball, whose lowest point is at 0.5, so the
  // ball drops a little before it rolls.
  Node& ramp = f.box("Ramp", {0, 0, 0}, {30, 0.2f, 30}).node();
  // Turning about (1, 0, -1) tips the ramp's upward normal towards +x and +z equally, so an
  // unconstrained ball gains on both axes.
  ramp.setRotation(glm::angleAxis(glm::radians(20.0f), glm::normalize(glm::vec3(1, 0, -1))));
  Node& ball = f.node("Ball", {0, 1.0f, 0});
  ball.addComponent<SphereCollider>().radius = 0.5f;
  return ball.addComponent<Rigidbody>();
}

TEST(Rigidbody, ABallWithFrozenXKeepsItsXWhileRollingDownASlope) {
  {
    PhysicsFixture f;
    Rigidbody& free = ballOnARamp(f);
    f.step(100);
    const glm::vec3 p = free.node().position();
    EXPECT_GT(p.x, 1.0f) << "unconstrained, the ball runs down the diagonal";
    EXPECT_GT(p.z, 1.0f);
  }
  {
    PhysicsFixture f;
    Rigidbody& ball = ballOnARamp(f);
    ball.constraints = RigidbodyConstraints{.freezePositionX = true};
    f.step(100);
    const glm::vec3 p = ball.node().position();
    // Compared exactly: a frozen axis must not drift even by rounding.
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_GT(p.z, 1.0f) << "it still rolls along z";
    EXPECT_GT(glm::length(ball.angularVelocity()), 1.0f);
  }
  {
    // Frozen while already rolling: x stays where it was from the next step on.
    PhysicsFixture f;
    Rigidbody& ball = ballOnARamp(f);
    f.step(40);
    ball.constraints = RigidbodyConstraints{.freezePositionX = true};
    f.step();
    // Read after one step with the constraint in place, so the later exact comparison starts from
    // a position that is already frozen.
    const float x = ball.node().position().x;
    EXPECT_GT(x, 0.05f);
    f.step(60);
    EXPECT_EQ(ball.node().position().x, x);
    EXPECT_EQ(ball.velocity().x, 0.0f);
  }
}

TEST(Rigidbody, DynamicBodiesFallAndCanBeSetWhileKinematicOnesFollowTheirNode) {
  PhysicsFixture f;
  f.floor();
  Node& faller = f.node("Faller", {0, 10, 0});
  faller.addComponent<SphereCollider>();
  auto& fallerBody = faller.addComponent<Rigidbody>();

  Node& floater = f.node("Floater", {5, 10, 0});
  floater.addComponent<SphereCollider>();
  auto& floaterBody = floater.addComponent<Rigidbody>();
  floaterBody.useGravity = false;
  floaterBody.setVelocity({1, 0, 0});

  Node& ball = f.node("Ball", {-5, 0.5f, 0});
  ball.addComponent<SphereCollider>();
  ball.addComponent<Rigidbody>();
  Node& pusher = f.node("Pusher", {-8, 0.5f, 0});
  pusher.addComponent<BoxCollider>();
  pusher.addComponent<Rigidbody>().isKinematic = true;

  // 25 steps make half a second. The pusher covers 25 * 0.1 = 2.5 units, from -8 to -5.5, and
  // reaches the ball only near the end.
  for (int i = 0; i < 25; ++i) {
    pusher.translate({0.1f, 0, 0});
    f.step();
  }
  // The formula gives a drop of 1.226. Updating velocity before position at each step would give
  // 1.275, so the tolerance leaves room for the integration method.
  EXPECT_NEAR(faller.position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f)
      << "half a second of free fall";
  EXPECT_NEAR(floater.position().x, 5.5f, 1e-3f);
  EXPECT_NEAR(floater.position().y, 10.0f, 1e-5f);
  EXPECT_NEAR(pusher.position().x, -5.5f, 1e-4f) << "kinematic: where its node was put";
  EXPECT_GT(ball.position().x, -4.9f) << "pushed along by the kinematic box";

  // Put somewhere by script: it goes on from there.
  faller.setPosition({0, 20, 0});
  f.step();
  EXPECT_GT(faller.position().y, 19.5f);
  floaterBody.addForce({2, 0, 0}, ForceMode::Impulse);  // 1 kg: +2 units per second
  // The impulse shows in the velocity without a step: 1 + 2 = 3.
  EXPECT_NEAR(floaterBody.velocity().x, 3.0f, 1e-4f);
  // By now the body falls at about 5 units per second. Ten more dynamic steps would take it down
  // by some 1.2 units, well below the limit of 19.5.
  fallerBody.isKinematic = true;
  f.step(10);
  EXPECT_GT(faller.position().y, 19.5f) << "a kinematic body no longer falls";
}

// Bit-exact digest of every node position and rotation.
std::uint64_t hashPoses(const Scene& scene) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Multiplying after each xor makes the result depend on order as well as values. The unsigned
    // product wraps, which is well defined.
    h = (h ^ bits) * 1099511628211ull;
  };
  // Walks root nodes only. That covers the pile because runPile gives none of its nodes a parent;
  // a child's pose would not enter the digest.
  for (const auto& root : scene.roots()) {
    const glm::vec3 p = root->position();
    const glm::quat q = root->rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(v);
  }
  return h;
}

std::uint64_t runPile(int steps) {
  PhysicsFixture f;
  f.floor();
  ballOnARamp(f);
  for (int i = 0; i < 8; ++i) {
    // Staggers the crates so that they tumble: number 5 starts at x = 1.4, y = 8, z = 0.5.
    Node& n = f.node("Crate", {static_cast<float>(i % 3) * 0.7f, 3.0f + static_cast<float>(i),
                               static_cast<float>(i % 2) * 0.5f});
    n.addComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
    n.addComponent<Rigidbody>().mass = 2.0f;
  }
  auto& cat = f.character("Cat", {3, 1.1f, 3});
  for (int i = 0; i < steps; ++i) {
    // Turning 0.05 radians per 0.05 units travelled steers the cat round a circle of radius 1, if
    // nothing blocks it. The small downward part pushes it towards the floor.
    const float a = static_cast<float>(i) * 0.05f;
    cat.move({0.05f * std::cos(a), -0.02f, 0.05f * std::sin(a)});
    f.step();
  }
  return hashPoses(*f.scene);
}

// More resting contacts than the world's contact pools hold: the rest are made one by one,
// and every box still lands on the floor.
TEST(Rigidbody, MoreContactsThanThePoolsHoldStillCollide) {
  PhysicsFixture f;
  f.floor();
  std::vector<Rigidbody*> boxes;
  for (int i = 0; i < 300; ++i) {
    // Rows of 20, spaced 1.5 apart so that unit boxes do not touch: box 47 starts at x = -4.5, z =
    // -8. The integer division picks the row. Each starts 0.1 above the floor.
    BoxCollider& b =
        f.box("Box" + std::to_string(i),
              {float(i % 20) * 1.5f - 15.0f, 0.6f, float(i / 20) * 1.5f - 11.0f}, {1, 1, 1});
    boxes.push_back(&b.node().addComponent<Rigidbody>());
  }
  f.step(100);
  for (const Rigidbody* body : boxes) {
    ASSERT_NEAR(body->node().position().y, 0.5f, 0.02f) << body->node().name();
  }
}

TEST(Rigidbody, TheSameSetupGivesTheSamePosesAfterManySteps) {
  const std::uint64_t first = runPile(300);
  EXPECT_EQ(first, runPile(300));
  // Guards against a digest that would be equal whatever the poses were: one step fewer must
  // change it.
  EXPECT_NE(first, runPile(299)) << "the digest does see the motion";
}

}  // namespace
}  // namespace pounce::testing

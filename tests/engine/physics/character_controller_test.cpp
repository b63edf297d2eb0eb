#include "physics_fixture.h"

#include "engine/math/euler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pounce::testing {
namespace {

constexpr double kDt = 0.02;
constexpr float kRestHeight = 1.0f + 0.02f;  // half height plus the skin above a floor at y = 0

// Walks a controller the way the game's joystick steering does: the horizontal move, then
// gravity, with the vertical speed reset while grounded.
struct Walker {
  CharacterController& cc;
  float vy = 0.0f;
  bool touchedSide = false;

  void frame(const glm::vec3& velocity) {
    const float dt = static_cast<float>(kDt);
    if (any(cc.move(velocity * dt), CollisionFlags::Sides)) touchedSide = true;
    if (cc.isGrounded() && vy < 0.0f) vy = 0.0f;
    vy += -9.81f * dt;
    cc.move({0.0f, vy * dt, 0.0f});
  }
  void walk(const glm::vec3& velocity, double seconds, PhysicsFixture& f) {
    for (long i = 0; i < std::lround(seconds / kDt); ++i) {
      frame(velocity);
      f.step(1, kDt);
    }
  }
};

TEST(CharacterController, WalkingIntoAWallStopsAtTheSkinAndSlidesAlongIt) {
  struct Case {
    glm::vec3 velocity;
    float expectedZ;
  };
  for (const Case& c : {Case{{2, 0, 0}, 0.0f}, Case{{2, 0, 2}, 6.0f}}) {
    PhysicsFixture f;
    f.floor();
    f.box("Wall", {3.5f, 2, 0}, {1, 4, 20});  // face at x = 3
    auto& cc = f.character("Cat", {0, kRestHeight, 0});
    Walker w{cc};
    w.walk(c.velocity, 3.0, f);

    const glm::vec3 p = cc.node().position();
    EXPECT_NEAR(p.x, 3.0f - 0.5f - 0.02f, 0.004f) << "stops a skin's width off the wall";
    EXPECT_NEAR(p.z, c.expectedZ, 0.02f) << "keeps all of its motion along the wall";
    EXPECT_NEAR(p.y, kRestHeight, 0.004f);
    EXPECT_TRUE(w.touchedSide);
    EXPECT_TRUE(cc.isGrounded());
  }
}

TEST(CharacterController, FallsOntoTheFloorAndReportsGroundFromTheLastMove) {
  PhysicsFixture f;
  f.floor();
  auto& cc = f.character("Cat", {0, 5, 0});
  EXPECT_FALSE(cc.isGrounded()) << "no ground before any move";
  Walker w{cc};
  w.walk({0, 0, 0}, 0.3, f);
  EXPECT_FALSE(cc.isGrounded()) << "still falling";
  EXPECT_LT(cc.node().position().y, 5.0f);
  w.walk({0, 0, 0}, 1.5, f);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.node().position().y, kRestHeight, 0.004f);
  EXPECT_EQ(cc.collisionFlags(), CollisionFlags::Below);

  // Resting on the floor touches it whatever the move: none, or along the floor.
  cc.move({0, 0, 0});
  EXPECT_TRUE(cc.isGrounded());
  cc.move({0.05f, 0, 0});
  EXPECT_TRUE(cc.isGrounded());

  // A move away from the ground reports nothing under it.
  cc.move({0, 0.5f, 0});
  EXPECT_FALSE(cc.isGrounded());
}

TEST(CharacterController, StepsUpLowLedgesAndGentleSlopesButNotTallOrSteepOnes) {
  struct Case {
    const char* name;
    float ledgeHeight;  // 0: a ramp instead
    float rampDegrees;
    bool climbs;
  };
  const Case cases[] = {
      {"low ledge", 0.2f, 0, true},   {"ledge just under the step offset", 0.28f, 0, true},
      {"tall ledge", 0.5f, 0, false}, {"gentle ramp", 0, 20, true},
      {"steep ramp", 0, 60, false},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    f.floor();
    if (c.ledgeHeight > 0) {
      f.box("Ledge", {4, c.ledgeHeight / 2, 0}, {4, c.ledgeHeight, 10});  // from x = 2 to 6
    } else {
      // A 10 long ramp whose top rises from the floor at x = 2.
      const float a = glm::radians(c.rampDegrees);
      const glm::vec3 along(std::cos(a), std::sin(a), 0), up(-std::sin(a), std::cos(a), 0);
      Node& ramp =
          f.box("Ramp", glm::vec3(2, 0, 0) + along * 4.0f - up * 0.1f, {10, 0.2f, 10}).node();
      ramp.setRotation(math::fromEulerDegrees({0, 0, c.rampDegrees}));
    }
    auto& cc = f.character("Cat", {0, kRestHeight, 0});
    Walker w{cc};
    w.walk({2, 0, 0}, 2.5, f);

    const glm::vec3 p = cc.node().position();
    if (c.ledgeHeight > 0 && c.climbs) {
      EXPECT_NEAR(p.y, kRestHeight + c.ledgeHeight, 0.01f) << c.name;
      EXPECT_GT(p.x, 4.5f) << c.name;
    } else if (c.climbs) {
      EXPECT_GT(p.y, kRestHeight + 0.6f) << c.name;
    } else {
      EXPECT_NEAR(p.y, kRestHeight, 0.01f) << c.name;
      EXPECT_LT(p.x, 2.0f) << c.name;
    }
    EXPECT_TRUE(cc.isGrounded()) << c.name;
  }
}

TEST(CharacterController, StaysUprightWhateverItsNodeRotation) {
  PhysicsFixture f;
  f.floor();
  auto& cc = f.character("Cat", {0, 3, 0});
  cc.node().setRotation(math::fromEulerDegrees({0, 0, 90}));
  Walker w{cc};
  w.walk({0, 0, 0}, 1.5, f);
  EXPECT_NEAR(cc.node().position().y, kRestHeight, 0.004f)
      << "a capsule on its side would rest at 0.52";
}

TEST(CharacterController, SwitchedOffItMovesOnlyBySettingItsPosition) {
  PhysicsFixture f;
  f.floor();
  f.box("Wall", {1.5f, 2, 0}, {1, 4, 20});
  auto& cc = f.character("Cat", {0, kRestHeight, 0});
  cc.setEnabled(false);
  EXPECT_FALSE(cc.inWorld());
  EXPECT_EQ(cc.move({5, 0, 0}), CollisionFlags::None);
  EXPECT_FALSE(cc.isGrounded());
  EXPECT_EQ(cc.node().position().x, 0.0f);

  // Put through the wall by script, then switched on again: it walks on from there.
  cc.node().setPosition({3, kRestHeight, 0});
  cc.setEnabled(true);
  cc.move({1, -0.1f, 0});
  EXPECT_NEAR(cc.node().position().x, 4.0f, 1e-4f);
  EXPECT_TRUE(cc.isGrounded());
}

}  // namespace
}  // namespace pounce::testing

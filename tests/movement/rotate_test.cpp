#include "movement/rotate.h"
#include "engine/math/math.h"
#include "movement_fixture.h"

namespace pounce {
namespace {

// One physics step per frame: frames of the default fixed step, 0.02 s (a blend of 0.1 a step).
constexpr double kStep = 0.02;

struct RotateTest : testing::MovementFixture {
  Node* cat = nullptr;
  Rotate* rotate = nullptr;

  RotateTest() {
    load([this](Scene& s) {
      cat = &s.createNode("Cat");
      rotate = &cat->addComponent<Rotate>();
    });
  }
  [[nodiscard]] float yaw() const { return Rotate::WrapAngle(cat->localEulerAngles().y); }
};

TEST_F(RotateTest, WrapAngleFoldsIntoAboveMinus360UpTo180) {
  struct Case {
    float angle, want;
  };
  for (const Case c :
       {Case{350, -10}, Case{180, 180}, Case{-200, -200}, Case{181, -179}, Case{540, 180},
        Case{720, 0}, Case{-10, -10}, Case{-540, -180}, Case{30, 30}}) {
    EXPECT_FLOAT_EQ(Rotate::WrapAngle(c.angle), c.want) << c.angle;
  }
}

TEST_F(RotateTest, ASteadyDragYawsUpToTheLimitAndHoldsThere) {
  for (const float direction : {1.0f, -1.0f}) {
    cat->setLocalRotation(glm::quat(1, 0, 0, 0));
    down(500, 0, kStep);
    float previous = 0.0f;
    float highest = 0.0f;
    for (int i = 1; i <= 400; ++i) {
      drag(500 + direction * i, 0, kStep);  // a pixel a step: 0.12 degrees wanted each step
      highest = std::max(highest, direction * yaw());
      if (i > 10 && i < 150) {
        EXPECT_GE(direction * yaw(), previous - 1e-4f) << "turns steadily, step " << i;
      }
      previous = direction * yaw();
    }
    // Each step turns first and the limit pulls back after, so it rests a hair beyond 20.
    EXPECT_NEAR(direction * yaw(), 20.0f, 1.2f);
    EXPECT_LT(highest, 21.2f);
    drag(500 + direction * 401, 0, kStep);
    EXPECT_NEAR(direction * yaw(), previous, 0.01f) << "held";
    up(kStep);
    for (int i = 0; i < 10; ++i) frame({}, kStep);
  }
}

TEST_F(RotateTest, AFingerHeldStillOrLiftedEasesBackToStraight) {
  down(500, 0, kStep);
  for (int i = 1; i <= 60; ++i) drag(500 + 2.0f * i, 0, kStep);
  ASSERT_GT(yaw(), 10.0f);
  EXPECT_FALSE(rotate->isAngleSetToZero);
  for (int i = 0; i < 80; ++i) drag(620, 0, kStep);  // still down, not moving
  EXPECT_TRUE(rotate->isAngleSetToZero);
  EXPECT_NEAR(yaw(), 0.0f, 0.5f);

  for (int i = 1; i <= 60; ++i) drag(620 - 2.0f * i, 0, kStep);
  ASSERT_LT(yaw(), -10.0f);
  up(kStep);
  for (int i = 0; i < 80; ++i) frame({}, kStep);
  EXPECT_NEAR(yaw(), 0.0f, 0.5f);
}

TEST_F(RotateTest, AfterTheLevelEndsDragsDoNothingAndTheObjectEasesToRest) {
  // Two cats turned alike; only one is dragged. After the end they turn back in step.
  Node& twin = scene().createNode("Twin");
  twin.addComponent<Rotate>();
  const glm::quat tilted = math::fromEulerDegrees({10, 15, 0});
  cat->setLocalRotation(tilted);
  twin.setLocalRotation(tilted);
  game->GameComplete();
  float previous = math::angleBetween(cat->localRotation(), glm::quat(1, 0, 0, 0));
  down(0, 0, kStep);
  for (int i = 1; i <= 40; ++i) {
    drag(50.0f * i, 0, kStep);
    const float left = math::angleBetween(cat->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_LT(left, previous);
    previous = left;
    EXPECT_NEAR(math::angleBetween(cat->localRotation(), twin.localRotation()), 0.0f, 1e-3f);
  }
  EXPECT_LT(previous, 0.5f);
}

TEST_F(RotateTest, SensitivityIsSetAtStartAndCanBeChanged) {
  rotate->setSensitivity(3.0f);
  frame({}, kStep);  // the first frame's start-up puts it back
  EXPECT_FLOAT_EQ(rotate->Sensitivity(), 0.12f);
  rotate->setSensitivity(0.0f);
  down(500, 0, kStep);
  for (int i = 1; i <= 30; ++i) drag(500 + 5.0f * i, 0, kStep);
  EXPECT_NEAR(yaw(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace pounce

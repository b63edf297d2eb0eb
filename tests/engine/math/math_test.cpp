/*
 * Checks the scalar, vector, rotation and curve helpers against tables of worked values. Rotations
 * are mostly built with yaw() and compared by the angle between them, because a quaternion and its
 * negative are the same turn. The tables favour the edges: zero lengths, negative steps, opposite
 * signs, values outside the range and NaN.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace pounce::math {
namespace {

const glm::vec3 kUp(0, 1, 0);

// A positive yaw turns +z towards +x, so yaw(90) faces along +x.
glm::quat yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kUp);
}

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(ScalarTest, FloatRemainderKeepsTheSignOfTheDividend) {
  struct Case {
    float x, y, want;
  };
  // The quotient is cut towards zero: -725 / 360 gives -2, leaving -725 + 720 = -5. A floored
  // modulo would give 355.
  for (const Case c :
       {Case{350, 360, 350}, Case{-200, 360, -200}, Case{725, 360, 5}, Case{-725, 360, -5},
        Case{720, 360, 0}, Case{0.75f, 0.5f, 0.25f}, Case{-0.75f, 0.5f, -0.25f}}) {
    EXPECT_FLOAT_EQ(floatRemainder(c.x, c.y), c.want) << c.x << " rem " << c.y;
  }
}

TEST(ScalarTest, MoveTowardsStopsOnTheTarget) {
  struct Case {
    float from, to, step, want;
  };
  // A negative step moves away from the target, and nothing stops it: from 0 towards 10 by -2
  // gives -2.
  for (const Case c : {Case{0, 10, 3, 3}, Case{0, 10, 20, 10}, Case{10, 0, 3, 7},
                       Case{0, 10, 10, 10}, Case{0, 10, -2, -2}, Case{5, 5, 1, 5}}) {
    EXPECT_FLOAT_EQ(moveTowards(c.from, c.to, c.step), c.want)
        << c.from << "->" << c.to << " by " << c.step;
  }
}

TEST(VectorTest, MoveTowardsNeverOvershoots) {
  struct Case {
    glm::vec3 from, to;
    float step;
    glm::vec3 want;
  };
  // The distance from the origin to (3, 4, 0) is 5, so a step of 2 covers 2/5 of it: (1.2, 1.6,
  // 0). Equal points have no direction, and dividing by their zero distance would give NaN.
  const Case cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 2, {1.2f, 1.6f, 0}}, {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
      {{0, 0, 0}, {3, 4, 0}, 50, {3, 4, 0}},      {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},
      {{0, 0, 0}, {0, 0, 2}, -1, {0, 0, -1}},
  };
  for (const Case& c : cases) expectNear(moveTowards(c.from, c.to, c.step), c.want);
}

TEST(RotationTest, RotateTowardsTurnsByAtMostTheAngleAndAwayWhenNegative) {
  struct Case {
    glm::quat from, to;
    float maxDegrees, wantYaw;
  };
  // A negative angle turns away from the target and may pass the opposite side: -200 from 0 is the
  // same as 160. Equal rotations have no axis to turn about, so even -30 leaves them at 45.
  const Case cases[] = {
      {yaw(0), yaw(90), 30, 30},    {yaw(0), yaw(90), 90, 90},    {yaw(0), yaw(90), 500, 90},
      {yaw(0), -yaw(90), 30, 30},  // the same rotation with the opposite sign: still the short way
      {yaw(10), yaw(-80), 30, -20}, {yaw(45), yaw(45), 0, 45},    {yaw(0), yaw(90), 0, 0},
      {yaw(0), yaw(90), -30, -30},  {yaw(10), yaw(-80), -30, 40}, {yaw(0), -yaw(90), -30, -30},
      {yaw(0), yaw(90), -200, 160}, {yaw(45), yaw(45), -30, 45},
  };
  for (const Case& c : cases) {
    const glm::quat r = rotateTowards(c.from, c.to, c.maxDegrees);
    EXPECT_NEAR(angleBetween(r, yaw(c.wantYaw)), 0.0f, 1e-3f) << "by " << c.maxDegrees;
  }
}

TEST(RotationTest, AngleBetweenIsExactForTinyTurns) {
  EXPECT_FLOAT_EQ(angleBetween(yaw(30), yaw(30)), 0.0f);
  // Taking the angle from the cosine alone would fail here: for 0.01 degrees the cosine of the
  // half angle is about 1 - 4e-9, which a float rounds to 1, giving an angle of 0.
  EXPECT_NEAR(angleBetween(yaw(30), yaw(30.01f)), 0.01f, 1e-4f);
  EXPECT_NEAR(angleBetween(yaw(0), yaw(180)), 180.0f, 1e-3f);
}

TEST(RotationTest, LookRotationPointsPlusZAlongTheDirection) {
  struct Case {
    glm::vec3 direction;
    glm::vec3 wantForward;
    glm::vec3 wantUp;
  };
  // The direction need not have unit length, as (0, 0, -3) shows. For (1, 1, 0) the up axis has to
  // tilt to (-1, 1, 0) to stay at a right angle to it.
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -3}, {0, 0, -1}, {0, 1, 0}},
      {{1, 1, 0}, glm::normalize(glm::vec3(1, 1, 0)), glm::normalize(glm::vec3(-1, 1, 0))},
  };
  for (const Case& c : cases) {
    const glm::quat q = lookRotation(c.direction);
    expectNear(q * glm::vec3(0, 0, 1), c.wantForward);
    // Forward alone would leave the roll about it unchecked.
    expectNear(q * glm::vec3(0, 1, 0), c.wantUp);
  }
  // A direction along up still turns +z onto it (no NaN); a zero direction is no turn at all.
  expectNear(lookRotation({0, 2, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
  expectNear(lookRotation({0, -2, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  // The identity is compared exactly, with w as the first constructor argument.
  const glm::quat none = lookRotation({0, 0, 0});
  EXPECT_EQ(none, glm::quat(1, 0, 0, 0));
}

TEST(RotationTest, LookRotationAlongPlusXIsAYawOfNinety) {
  expectNear(toEulerDegrees(lookRotation({1, 0, 0})), {0, 90, 0}, 1e-3f);
  // Facing -x comes back as 270 rather than -90.
  expectNear(toEulerDegrees(lookRotation({-1, 0, 0})), {0, 270, 0}, 1e-3f);
}

TEST(RotationTest, InterpolationsTakeTheShortWayAndClampT) {
  struct Case {
    glm::quat a, b;
    float t, wantYaw;
  };
  // From 170 to -170 the short way is 20 degrees across 180, so the middle is 180; blending the
  // plain numbers would give 0. Both functions agree at the ends and in the middle, which lets
  // them share this table.
  const Case cases[] = {
      {yaw(0), yaw(90), 0.5f, 45}, {yaw(0), -yaw(90), 0.5f, 45},     {yaw(0), yaw(90), 2.0f, 90},
      {yaw(0), yaw(90), -1.0f, 0}, {yaw(170), yaw(-170), 0.5f, 180},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(angleBetween(slerp(c.a, c.b, c.t), yaw(c.wantYaw)), 0.0f, 1e-3f)
        << "slerp t=" << c.t;
    EXPECT_NEAR(angleBetween(nlerp(c.a, c.b, c.t), yaw(c.wantYaw)), 0.0f, 1e-3f)
        << "nlerp t=" << c.t;
  }
  // Away from the ends and the middle, slerp keeps an even speed and nlerp does not.
  EXPECT_NEAR(angleBetween(slerp(yaw(0), yaw(120), 0.25f), yaw(30)), 0.0f, 1e-3f);
  // At t = 0.25 nlerp reaches only about 27.8 of the 30 degrees, because it blends along the
  // straight chord between the two quaternions.
  EXPECT_GT(angleBetween(nlerp(yaw(0), yaw(120), 0.25f), yaw(30)), 0.5f);
}

TEST(CurveTest, TwoKeyLineClampsOutsideItsKeys) {
  const LinearCurve identity(-1, -1, 1, 1);
  // The arguments are x and y of the first key, then of the second: from 10 at x = 0 to 20 at x =
  // 2, so x = 1 gives 15.
  const LinearCurve ramp(0, 10, 2, 20);
  struct Case {
    const LinearCurve* curve;
    float x, want;
  };
  const Case cases[] = {
      {&identity, 0.5f, 0.5f}, {&identity, -0.25f, -0.25f},
      {&identity, -3, -1},     {&identity, 3, 1},
      {&ramp, 1, 15},          {&ramp, 0, 10},
      {&ramp, 2, 20},          {&ramp, -1, 10},
      {&ramp, 5, 20},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve->evaluate(c.x), c.want) << "x=" << c.x;
}

TEST(CurveTest, KeysAreSortedAndOddCurvesStayFinite) {
  // Given out of order on purpose. Sorted, the curve climbs from 0 to 4 at x = 1 and falls back to
  // 0 at x = 2, so both 0.5 and 1.5 give 2.
  const LinearCurve zigzag({{2, 0}, {0, 0}, {1, 4}});
  EXPECT_FLOAT_EQ(zigzag.evaluate(0.5f), 2);
  EXPECT_FLOAT_EQ(zigzag.evaluate(1.5f), 2);
  const LinearCurve step(1, 3, 1, 7);  // both keys at the same x: a step, never a division by zero
  EXPECT_FLOAT_EQ(step.evaluate(0), 3);
  EXPECT_FLOAT_EQ(step.evaluate(2), 7);
  EXPECT_FLOAT_EQ(LinearCurve().evaluate(4), 0);
  // NaN fails every ordered comparison, so it fits neither before, between nor after the keys; the
  // result is 0 and the NaN does not spread.
  EXPECT_FLOAT_EQ(zigzag.evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace pounce::math

/*
 * Checks `evaluate` and the name table `kEaseNames` against hand-computed values. The curves are
 * pinned at sample points, at both ends and outside 0..1, and the table is walked in both
 * directions, so an ease added to it is covered by the loops without further edits.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace pounce {
namespace {

TEST(EaseTest, SineInIsOneMinusCosineOfAQuarterTurn) {
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
    const float want = 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f);
    EXPECT_FLOAT_EQ(evaluate(Ease::InSine, t), want) << "t=" << t;
  }
  EXPECT_NEAR(evaluate(Ease::InSine, 0.5f), 0.29289322f, 1e-7f);
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (const auto& [name, ease] : kEaseNames) {
    // Exact comparison on purpose: other tests expect nodes to sit exactly on their end values.
    // Times outside 0..1 clamp, so -2 gives 0 and 3 gives 1.
    EXPECT_EQ(evaluate(ease, 0.0f), 0.0f) << name;
    EXPECT_EQ(evaluate(ease, 1.0f), 1.0f) << name;
    EXPECT_EQ(evaluate(ease, -2.0f), 0.0f) << name;
    EXPECT_EQ(evaluate(ease, 3.0f), 1.0f) << name;
  }
}

TEST(EaseTest, CurvesHaveTheirShapes) {
  struct Case {
    Ease ease;
    float t, want;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(evaluate(c.ease, c.t), c.want, 1e-5f) << nameOf(kEaseNames, c.ease);
  EXPECT_LT(evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back first
  EXPECT_GT(evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots last
}

TEST(EaseTest, NamesRoundTrip) {
  for (const auto& [name, ease] : kEaseNames) {
    EXPECT_EQ(valueNamed(kEaseNames, name), ease);
    EXPECT_EQ(nameOf(kEaseNames, ease), name);
  }
  // Lookup is case-sensitive, and a miss yields an empty optional.
  EXPECT_FALSE(valueNamed(kEaseNames, "insine").has_value());
  EXPECT_FALSE(valueNamed(kEaseNames, "").has_value());
}

}  // namespace
}  // namespace pounce

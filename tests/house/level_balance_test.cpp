// Levels that need their aim: the rope is caught by a leap timed to its dip and never by
// leaping without looking, and the mouse turns back from a cat that waits on its round.
#include "house/house_run.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

constexpr int kRopeLevel = 4;
constexpr int kMouseLevel = 1;

// The rope's round from the start of play (0.3 s): still until 4.3, shaking until 5.2, dropping
// until 5.5, down until 6.5, back up by 7.5.
TEST_F(HouseRun, ALeapTimedFromTheShakeToTheEndOfTheDipCatchesTheRope) {
  struct Case {
    double leap;
    bool catches;
  };
  for (const Case c : {Case{3.0, false}, Case{4.6, false}, Case{5.0, true}, Case{5.3, true},
                       Case{5.6, true}, Case{6.0, true}, Case{6.5, true}, Case{7.4, false}}) {
    SCOPED_TRACE(c.leap);
    const PounceRun run = play(at(0.3, press(kPlay)) + at(1.0, "tap 0.5 0.5") +
                                   at(c.leap, "tap 0.5 0.5") + at(12.0, "quit"),
                               {"--level", std::to_string(kRopeLevel), "--watch",
                                "/Levels/Level6/RopeBall/Owner", "--watch-every", "30"});
    EXPECT_EQ(run.of("level").size(), c.catches ? 1u : 0u);
    // The owner in view is the one who stops playing at the catch.
    const auto owner = run.of("watch");
    ASSERT_FALSE(owner.empty());
    EXPECT_EQ(owner.back()["state"], c.catches ? "Stop" : "Sit");
  }
}

TEST_F(HouseRun, LeapingWithoutLookingNeverMeetsTheRope) {
  for (const double every : {0.1, 0.4, 1.0, 2.5}) {
    SCOPED_TRACE(every);
    std::string script = at(0.3, press(kPlay));
    for (double t = 0.5; t < 40.0; t += every) script += at(t, "tap 0.5 0.5");
    const PounceRun run = play(script + at(40.0, "quit"), {"--level", std::to_string(kRopeLevel)});
    EXPECT_TRUE(run.of("level").empty());
  }
}

TEST_F(HouseRun, AMouseTurnsBackFromACatWaitingOnItsRound) {
  // The cat walks to the near left of the room, where the mouse's round passes, and waits.
  const PounceRun run = play(
      at(0.3, press(kPlay)) + at(0.5, "stick -0.905 -1") + at(1.82, "stick 0 0") + at(40.0, "quit"),
      {"--level", std::to_string(kMouseLevel), "--watch", "/Levels/Level1/Mouse", "--watch-every",
       "6"});
  EXPECT_TRUE(run.of("level").empty()) << "caught by a cat that never chased";
  // It came along the near wall toward the cat and went back the way it came.
  float nearest = 1e9f;
  bool back = false;
  for (const auto& w : run.of("watch")) {
    const float x = w["position"][0], z = w["position"][2];
    if (z < -2.0f) nearest = std::min(nearest, x);
    back = back || (nearest < 0.5f && z < -2.0f && x > nearest + 1.5f);
  }
  EXPECT_TRUE(back) << "nearest " << nearest;
}

}  // namespace
}  // namespace pounce::testing

// The end of a level in the house: the panels that open, the claim that starts the payout, and
// the cash that reaches the store share by share.
#include "house/house_run.h"

#include <gmock/gmock.h>

namespace pounce::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr double kFrame = 1.0 / 60.0;

struct WinCase {
  int level;      // 1-based, as --level takes it
  double amount;  // 10 x stored index + 100
};

void PrintTo(const WinCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

struct LevelWin : HouseRun, ::testing::WithParamInterface<WinCase> {};

TEST_P(LevelWin, ClaimPaysTheWinAmountShareByShareAndNextGoesOn) {
  const WinCase c = GetParam();
  const PounceRun run =
      play(at(0.2, press(kPlay)) + at(0.5, "call /GameManager GameComplete") +
               at(1.4, press(kClaim)) +  // the panel opens 1 s after the win
               at(1.7, press(kClaim)) + at(2.0, press(kClaim)) +  // gone once claimed: one payout
               at(4.6, press(kNext)) + at(4.8, "quit"),
           {"--level", std::to_string(c.level)});

  const auto hidden = HasSubstr("/UI/Safe/LevelComplete/Claim] is hidden");
  ASSERT_THAT(errorLines(run), ElementsAre(hidden, hidden));
  EXPECT_EQ(run.exitCode, 1) << "presses of hidden controls are failed actions";
  EXPECT_NEAR(firstTime(run, {{"type", "sound"}, {"name", "GameComplete"}}), 1.5, kFrame);
  EXPECT_NEAR(firstTime(run, {{"type", "ui"}, {"node", kClaim}, {"isOn", true}}), 1.7, kFrame);

  // Twenty cash items, each landing credits a twentieth; nothing before the claim.
  const std::vector<nlohmann::json> cash = storeWrites(run, "totalCash");
  ASSERT_EQ(cash.size(), 20u);
  for (std::size_t i = 0; i < cash.size(); ++i) {
    EXPECT_NEAR(cash[i].get<double>(), c.amount * double(i + 1) / 20.0, 1e-3) << "landing " << i;
  }
  EXPECT_GE(firstTime(run, {{"type", "store"}, {"key", "totalCash"}}), 1.7 + 1.37 - kFrame);

  // Next stores the following level and loads the scene again with it.
  const std::vector<nlohmann::json> level = storeWrites(run, "CurrentLevel");
  ASSERT_FALSE(level.empty());
  EXPECT_EQ(level.back(), c.level);
  const auto scenes = run.of("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["level"], c.level);
  EXPECT_NEAR(scenes[1]["time"].get<double>(), 4.6, kFrame);
}

INSTANTIATE_TEST_SUITE_P(House, LevelWin, ::testing::Values(WinCase{1, 100.0}, WinCase{3, 120.0}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(HouseRun, ALossOpensTheFailedPanelAfterTwoSecondsAndReplayPlaysTheSameLevel) {
  const PounceRun run = play(at(0.2, press(kPlay)) + at(0.5, "call /GameManager GameFailed") +
                             at(2.4, press(kReplay)) +  // still hidden
                             at(2.6, press(kReplay)) + at(2.8, "quit"));
  ASSERT_THAT(errorLines(run), ElementsAre(HasSubstr("/UI/Safe/LevelFailed/Replay] is hidden")));
  EXPECT_NEAR(firstTime(run, {{"type", "sound"}, {"name", "GameOver"}}), 2.5, kFrame);
  const auto scenes = run.of("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["level"], 0);
  EXPECT_NEAR(scenes[1]["time"].get<double>(), 2.6, kFrame);
  EXPECT_TRUE(storeWrites(run, "totalCash").empty());
}

}  // namespace
}  // namespace pounce::testing

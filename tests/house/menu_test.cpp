// The menu of the house: the start control, the settings switches and what they change.
#include "house/house_run.h"

#include <gmock/gmock.h>

namespace pounce::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(HouseRun, PlayStartsTheLevelAndTakesTheMenuAway) {
  const PounceRun run =
      play(at(0.2, press(kPlay)) + at(0.4, press(kShopButton)) +  // gone with the menu
           at(0.5, "quit"));
  ASSERT_THAT(errorLines(run), ElementsAre(HasSubstr("/UI/Safe/Menu/ShopButton] is hidden")));
  const auto analytics = run.of("analytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["event"], "start");
  EXPECT_EQ(analytics[0]["level"], "1");
}

TEST_F(HouseRun, SwitchesStoreTheSettingsAndTheSoundSwitchSilencesTheWinButNotItsPayout) {
  const PounceRun run =
      play(at(0.2, press(kSoundSwitch)) + at(0.3, press(kMusicSwitch)) + at(0.4, press(kPlay)) +
           at(0.5, "call /GameManager GameComplete") + at(1.7, press(kClaim)) + at(4.4, "quit"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(storeWrites(run, "Sound"), ElementsAre("Off"));
  EXPECT_THAT(storeWrites(run, "Music"), ElementsAre("Off"));
  EXPECT_LT(firstTime(run, {{"type", "sound"}, {"action", "play"}}), 0.0)
      << "no sound plays with the switch off";
  const std::vector<nlohmann::json> cash = storeWrites(run, "totalCash");
  ASSERT_EQ(cash.size(), 20u);
  EXPECT_NEAR(cash.back().get<double>(), 100.0, 1e-3);
}

}  // namespace
}  // namespace pounce::testing

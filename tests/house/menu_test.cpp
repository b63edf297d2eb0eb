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
  // The cat's "cat" plays on the first frame, before the switch goes off; nothing after.
  for (const auto& sound : run.of("sound")) {
    if (sound["action"] == "play") {
      EXPECT_LT(sound["time"].get<double>(), 0.2) << sound.dump();
    }
  }
  const std::vector<nlohmann::json> cash = storeWrites(run, "totalCash");
  ASSERT_EQ(cash.size(), 20u);
  EXPECT_NEAR(cash.back().get<double>(), 100.0, 1e-3);
}

}  // namespace
}  // namespace pounce::testing

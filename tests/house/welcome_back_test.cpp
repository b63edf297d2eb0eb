// The welcome-back reward of the house after a day away: shown with its amount, paid into the
// stored cash over the payout, and the menu back after the panel's delay.
#include "house/house_run.h"
#include "house/house_world.h"

#include "engine/platform/clock.h"
#include "engine/platform/date_encoding.h"
#include "engine/ui/text.h"

#include <gmock/gmock.h>

namespace pounce::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kLeft = "2026-03-14T09:00:00+01:00";
constexpr const char* kBack = "2026-03-15T09:00:05+01:00";  // a day and a few seconds later

TEST_F(HouseRun, ADayAwayPaysFourHundredOverThePayoutAndReturnsToTheMenu) {
  // The first run stores the moment of leaving when it quits, as the game does.
  const PounceRun first = play("", {"--clock", kLeft, "--frames", "1"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::vector<nlohmann::json> left = storeWrites(first, "OfflineTimer");
  ASSERT_EQ(left.size(), 1u);

  const PounceRun run =
      play(at(0.3, press(kCollect)) + at(0.6, press(kCollect)) +  // still open: pays nothing more
               at(0.9, press(kCollect)) +                         // closed 0.5 s after collecting
               at(3.4, press(kPlay)) + at(3.6, "quit"),
           {"--clock", kBack});
  ASSERT_THAT(errorLines(run),
              ElementsAre(HasSubstr("/UI/Safe/WelcomeBack/Card/Collect] is hidden")));
  const std::vector<nlohmann::json> moments = storeWrites(run, "OfflineTimer");
  ASSERT_GE(moments.size(), 1u);
  EXPECT_NE(moments[0], left[0]) << "the check renews the stored moment";
  EXPECT_LT(firstTime(run, {{"type", "store"}, {"key", "OfflineTimer"}}), 0.05);

  const std::vector<nlohmann::json> cash = storeWrites(run, "totalCash");
  ASSERT_EQ(cash.size(), 20u);
  for (std::size_t i = 0; i < cash.size(); ++i)
    EXPECT_NEAR(cash[i].get<double>(), 20.0 * double(i + 1), 1e-3);
  EXPECT_EQ(run.of("analytics").size(), 1u) << "the menu's start control works again";
}

TEST(HouseWelcomeBack, ThePanelShowsTheRewardOnlyAfterTimeAway) {
  const Clock::Instant back = *parseIsoInstant(kBack).instant;
  struct Case {
    const char* name;
    std::optional<Clock::Instant> left;
    bool shown;
    const char* amount;
  };
  const Case cases[] = {
      {"never left", std::nullopt, false, "0"},
      {"a day away", back - std::chrono::hours(24) - std::chrono::seconds(5), true, "400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HouseWorld house;
    house.world.engine().clock().pin(back);
    if (c.left)
      house.world.store().setString("OfflineTimer", int64ToText(encodeLocal(toLocal(*c.left))));
    house.world.load();
    house.world.frames(1);
    EXPECT_EQ(house.world.scene().find("/UI/Safe/WelcomeBack")->activeSelf(), c.shown);
    EXPECT_TRUE(house.world.scene().find("/UI/Safe/Menu")->activeSelf());
    EXPECT_EQ(house.component<Text>("/UI/Safe/WelcomeBack/Card/Reward/Amount").text, c.amount);
  }
}

}  // namespace
}  // namespace pounce::testing

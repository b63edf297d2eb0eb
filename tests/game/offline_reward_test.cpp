/*
 * Pins the clock, loads a scene with a stored moment of leaving and checks what OfflineReward pays
 * and which of its two panels it shows. The reward comes from the time between the stored
 * OfflineTimer text and the clock, so both have to be set before the load. A past moment opens the
 * welcome panel and is renewed, while a missing, future or unreadable one opens the menu and pays
 * nothing. Collecting then moves the reward into the stored totalCash over the following seconds.
 */
#include "ui/offline_reward.h"
#include "engine/platform/clock.h"
#include "engine/platform/date_encoding.h"
#include "game_scene.h"
#include "support/game_world.h"
#include "ui/cash_collection_controll.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

using namespace std::chrono_literals;

struct OfflineRewardTest : ::testing::Test {
  GameSceneRecipe description{{1}, defaultSounds()};
  Clock::Instant now = *parseIsoInstant("2026-12-23T12:00:00Z").instant;
  GameWorld world{[this](Scene& s) {
    buildGameScene(s, description);
    Node& ui = *s.find("/UI");
    Node& menu = s.createNode("Menu", &ui);
    Node& welcome = s.createNode("Welcome", &ui);
    // Both panels start hidden, so one that shows was opened by OfflineReward.
    menu.setActive(false);
    welcome.setActive(false);
    auto& reward = s.createNode("Offline").addComponent<OfflineReward>();
    reward.panel.reset(&welcome);
    reward.panelMenu.reset(&menu);
    reward.textCash.reset(&s.createNode("Reward", &welcome).addComponent<Text>());
    Node& payout = s.createNode("Payout", &welcome);
    payout.setActive(false);
    Node& from = s.createNode("From", &welcome);
    Node& counter = s.createNode("Counter", &welcome);
    auto& controller = payout.addComponent<CashCollectionControll>();
    for (int i = 0; i < 20; ++i) s.createNode("Cash" + std::to_string(i), &payout);
    controller.StartingPosition.reset(&from);
    controller.TargetPosition.reset(&s.createNode("Target", &counter));
    reward.cashCollectionControll.reset(&controller);
  }};

  OfflineReward& reward() { return *world.scene().findComponent<OfflineReward>(); }
  // The stored text is the local time encoded as a 64-bit integer. Building it the same way here
  // lets tests compare whole strings.
  std::string encoded(Clock::Instant at) { return int64ToText(encodeLocal(toLocal(at))); }
  // Without a moment the store is left alone, so a test can put a text of its own there first.
  void start(std::optional<Clock::Instant> left) {
    world.engine().clock().pin(now);
    if (left) world.store().setString("OfflineTimer", encoded(*left));
    world.load();
    world.frames(1);
  }
  bool welcomeShown() { return reward().panel->activeSelf(); }
  bool menuShown() { return reward().panelMenu->activeSelf(); }
};

TEST_F(OfflineRewardTest, TheRewardFollowsTheWholeMinutesAway) {
  struct Case {
    std::chrono::seconds away;
    int reward;
  };
  // The figures equal minutes * 1000 / 3600 with the fractions dropped twice: 59 min 59 s counts
  // as 59 minutes, and 59000 / 3600 is about 16.4, so 16.
  for (const Case& c : {Case{2min, 0}, Case{4min, 1}, Case{59min + 59s, 16}, Case{60min, 16},
                        Case{24h, 400}, Case{7 * 24h, 2800}}) {
    // Each pass writes its own moment over the one that the previous load renewed.
    start(now - c.away);
    // This holds for a reward of 0 too: a stored past moment decides it, not the amount.
    EXPECT_TRUE(welcomeShown()) << c.away.count() << " s";
    EXPECT_EQ(reward().textCash->text, std::to_string(c.reward)) << c.away.count() << " s";
    EXPECT_FLOAT_EQ(reward().cashCollectionControll->totalCash, static_cast<float>(c.reward));
    EXPECT_EQ(world.store().getString("OfflineTimer", ""), encoded(now)) << "the moment is renewed";
  }
}

// m × 1000 fits 32 bits up to 2147483 minutes (about four years); a longer absence, or a moment
// before 2000, pays as exactly that one, with a warning, instead of wrapping or paying millions.
TEST_F(OfflineRewardTest, AbsencesPastTheLongestThatFitsPayAsIt) {
  // 2147483 * 1000 = 2147483000 stays under the 32-bit limit of 2147483647, while one minute more
  // gives 2147484000. The longest absence pays 2147483000 / 3600, so 596523.
  const auto longest = std::chrono::minutes(2147483);
  struct Case {
    const char* name;
    std::string iso;  // the clock
    std::string left;
    bool warns;
  };
  const Clock::Instant at = now;
  // The last case is away for just 36 hours, so there the moment before 2000 brings the full
  // amount, not the length.
  for (const Case& c :
       {Case{"the longest", "2026-12-23T12:00:00Z", encoded(at - longest), false},
        Case{"a minute more", "2026-12-23T12:00:00Z", encoded(at - longest - 1min), true},
        Case{"the earliest moment", "2026-12-23T12:00:00Z", int64ToText(encodeLocal({0, 0})), true},
        Case{"before 2000", "2000-01-02T00:00:00Z",
             encoded(*parseIsoInstant("1999-12-31T12:00:00Z").instant), true}}) {
    // Warnings add up over the loads of one world, so earlier ones are cleared to count those of
    // this case alone.
    world.clearEvents();
    now = *parseIsoInstant(c.iso).instant;
    world.store().setString("OfflineTimer", c.left);
    start(std::nullopt);
    EXPECT_EQ(reward().textCash->text, "596523") << c.name;
    EXPECT_FLOAT_EQ(reward().cashCollectionControll->totalCash, 596523.0f) << c.name;
    EXPECT_EQ(world.warnings().size(), c.warns ? 1u : 0u) << c.name;
  }
}

TEST_F(OfflineRewardTest, WithNothingStoredTheMenuShowsAndNothingIsStoredUntilQuit) {
  start(std::nullopt);
  EXPECT_FALSE(welcomeShown());
  EXPECT_TRUE(menuShown());
  EXPECT_EQ(reward().textCash->text, "0");
  // Opening the game does not store a moment by itself, so the text read below comes from the quit
  // handler.
  EXPECT_FALSE(world.store().hasKey("OfflineTimer"));
  reward().onApplicationQuit();
  EXPECT_EQ(world.store().getString("OfflineTimer", ""), encoded(world.engine().clock().now()));
}

TEST_F(OfflineRewardTest, AMomentInTheFuturePaysNothingAndStaysStored) {
  start(now + 5min);
  EXPECT_TRUE(menuShown());
  EXPECT_FALSE(welcomeShown());
  // Only a past moment is replaced by the current one at load.
  EXPECT_EQ(world.store().getString("OfflineTimer", ""), encoded(now + 5min));
}

TEST_F(OfflineRewardTest, AStoredTextThatIsNotADatePaysNothingAndWarns) {
  world.store().setString("OfflineTimer", "yesterday");
  start(std::nullopt);
  EXPECT_TRUE(menuShown());
  ASSERT_EQ(world.warnings().size(), 1u);
  EXPECT_NE(world.warnings()[0].find("yesterday"), std::string::npos);
}

TEST_F(OfflineRewardTest, CollectingPaysTheRewardAndReturnsToTheMenu) {
  start(now - 24h);
  reward().CollectOfflineReward();
  // The menu returns after 0.5 s, so it is checked at 0.45 s and 0.55 s.
  world.seconds(0.45);
  EXPECT_FALSE(menuShown());
  world.seconds(0.1);
  EXPECT_TRUE(menuShown()) << "delay 0.5 s";
  EXPECT_FALSE(welcomeShown());
  // The total is read about 3 s after collecting to give the payout time to finish, and with a
  // tolerance because it is a float.
  world.seconds(2.5);
  EXPECT_NEAR(world.store().getFloat("totalCash", 0), 400.0f, 1e-3);
}

TEST_F(OfflineRewardTest, GoingToTheBackgroundStoresTheMomentOfLeaving) {
  start(std::nullopt);
  // Shows that the load stored nothing, so the text below can only come from the pause call.
  ASSERT_FALSE(world.store().hasKey("OfflineTimer"));
  reward().onApplicationPause(true);
  EXPECT_EQ(world.store().getString("OfflineTimer", ""), encoded(world.engine().clock().now()));
}

}  // namespace
}  // namespace pounce::testing

/*
 * Checks the cash payout shown after a win: the amount is split evenly among the items under the
 * controller, and each landing adds one share to the stored cash. The fixture hangs a hidden
 * controller under the level-complete panel; pay loads the scene, shows that panel, sets the
 * amount and then activates the controller, which starts the payout. Results are read from the
 * recorded store writes, which keep the order of the credits, and from whether the controller has
 * hidden itself.
 */
#include "game_scene.h"
#include "support/game_world.h"
#include "ui/cash_collection_controll.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pounce::testing {
namespace {

// A payout controller with N cash items placed in a row, a target under a counter node, and a
// start point; each landing credits a share through the interface.
struct PayoutTest : ::testing::Test {
  GameSceneRecipe description{{1}, defaultSounds()};
  // The scene builder reads this on each load, so a test sets it before calling pay to get another
  // number of items.
  int items = 20;
  GameWorld world{[this](Scene& s) {
    buildGameScene(s, description);
    UiManager& ui = *s.findComponent<UiManager>();
    Node& counter = s.createNode("Counter", ui.gamePlay.panel.get());
    Node& target = s.createNode("Target", &counter);
    target.setPosition({900, 1800, 0});
    Node& from = s.createNode("From", ui.levelComplete.panel.get());
    from.setPosition({540, 900, 0});
    Node& payout = s.createNode("Payout", ui.levelComplete.panel.get());
    payout.setActive(false);
    for (int i = 0; i < items; ++i)
      s.createNode("Cash" + std::to_string(i), &payout).setPosition({100.0f + 40 * i, 700, 0});
    auto& controller = payout.addComponent<CashCollectionControll>();
    controller.TargetPosition.reset(&target);
    controller.StartingPosition.reset(&from);
    auto& chime = payout.addComponent<AudioSource>();
    chime.setPlayOnAwake(false);
    chime.sceneClip = toneClip("cash", 0.2);
    ui.levelComplete.CashCollectionControll.reset(&controller);
  }};
  CashCollectionControll& controller() {
    return *GameManager::Instance->uiManager->levelComplete.CashCollectionControll;
  }
  // Lists the values written, which are running totals and not shares: 20 items of 5.5 give 5.5,
  // 11 and so on up to 110.
  std::vector<double> cashWrites() {
    std::vector<double> out;
    for (const auto& e : world.events("store")) {
      if (e["key"] == "totalCash") out.push_back(e["value"].get<double>());
    }
    return out;
  }
  // The amount has to be set before the controller's node is activated, because the share per item
  // is worked out at that moment. The panel comes first, since a node under an inactive parent
  // does not become active in the scene.
  void pay(float amount) {
    world.load();
    world.frames(1);
    GameManager::Instance->uiManager->levelComplete.panel->setActive(true);
    controller().totalCash = amount;
    controller().node().setActive(true);
  }
};

TEST_F(PayoutTest, TwentyItemsCreditTheWholeAmountShareByShare) {
  pay(110.0f);
  EXPECT_FLOAT_EQ(controller().pricepercash, 5.5f);
  world.seconds(1.3);
  EXPECT_TRUE(cashWrites().empty()) << "the first item lands at 1.35 s";
  world.seconds(1.2);
  const auto writes = cashWrites();
  ASSERT_EQ(writes.size(), 20u);
  for (std::size_t i = 0; i < writes.size(); ++i)
    EXPECT_NEAR(writes[i], 5.5 * (i + 1), 1e-3) << "landing " << i;
  EXPECT_FALSE(controller().node().activeSelf()) << "the controller hides near the end";
}

TEST_F(PayoutTest, TheControllerHidesAtTheSecondToLastCreditAndTheLastStillCounts) {
  items = 2;
  pay(10.0f);
  world.seconds(1.35 + 0.03);  // the first item is credited at 1.37 s
  // Two items share 10, so this is the first 5. One item is still in flight when the controller
  // hides, and its credit must arrive although the node is inactive.
  EXPECT_EQ(cashWrites().size(), 1u);
  EXPECT_FALSE(controller().node().activeSelf());
  for (int frame = 0; frame < 6; ++frame) {  // the last item lands and is credited unseen
    world.frames(1);
    EXPECT_FALSE(controller().getComponent<AudioSource>()->isPlaying())
        << "a hidden controller is silent";
  }
  ASSERT_EQ(cashWrites().size(), 2u);
  EXPECT_FLOAT_EQ(static_cast<float>(cashWrites().back()), 10.0f);
}

TEST_F(PayoutTest, OneItemIsTheWholeAmountAndNoItemsPayNothing) {
  items = 1;
  pay(40.0f);
  world.seconds(2.0);
  EXPECT_EQ(cashWrites(), (std::vector<double>{40.0}));
  EXPECT_FALSE(controller().node().activeSelf());

  items = 0;
  pay(40.0f);
  // Empties the log, so a cash write found below can only come from the run without items.
  world.clearEvents();
  world.seconds(2.0);
  EXPECT_TRUE(cashWrites().empty());
  EXPECT_TRUE(controller().node().activeSelf()) << "with nothing to land it never hides";
}

TEST_F(PayoutTest, LandingsChimeOnlyWithTheSoundSwitchOn) {
  pay(20.0f);
  // Just past the first landing at 1.35 s, when the chime must be sounding.
  world.seconds(1.4);
  EXPECT_TRUE(controller().getComponent<AudioSource>()->isPlaying());
  // Lets the remaining items land, so the full 20 is stored before pay loads the scene again.
  world.seconds(1.5);
  GameManager::Instance->setSound(false);
  pay(20.0f);
  world.seconds(1.4);
  EXPECT_FALSE(controller().getComponent<AudioSource>()->isPlaying());
  world.seconds(1.5);
  // Two payouts of 20 make 40, so the silent one credited its whole amount too.
  EXPECT_NEAR(world.store().getFloat("totalCash", 0), 40.0f, 1e-3)
      << "the payout itself is unchanged";
}

TEST_F(PayoutTest, WithoutATweenSystemEachStepWarnsOnceAndNothingMoves) {
  world.load();
  world.frames(1);
  // Kept so that the service can be put back at the end; in between, a lookup finds none.
  auto* tweens = world.services().find<TweenSystem>();
  world.services().provide<TweenSystem>(nullptr);
  world.clearEvents();
  GameManager::Instance->uiManager->levelComplete.panel->setActive(true);
  controller().totalCash = 20.0f;
  controller().node().setActive(true);
  const glm::vec3 first = controller().node().child(0)->position();
  EXPECT_EQ(controller().call("MoveToTarget"), "");
  EXPECT_EQ(controller().call("AnimateCashs"), "");
  world.seconds(3.0);
  world.services().provide(tweens);

  const auto warnings = world.warnings();
  // NextCashFloat is not called by name here, so its warning comes from activating the controller.
  // The other two come from the calls above, and three seconds of frames must add no repeats.
  ASSERT_EQ(warnings.size(), 3u);
  for (const char* step : {"NextCashFloat", "MoveToTarget", "AnimateCashs"}) {
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [step](const std::string& w) {
      return w.find(step) != w.npos;
    })) << step;
  }
  EXPECT_EQ(controller().node().child(0)->position(), first);
  EXPECT_TRUE(cashWrites().empty());
}

}  // namespace
}  // namespace pounce::testing

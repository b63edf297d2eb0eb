/*
 * Runs the UiManager in a test world and checks what reaches its texts, panels and stored cash.
 * The fixture adds a cash pool, a flight target, a kill counter, confetti and a payout to the
 * shared game scene. Each fixture test calls start() first, because it seeds the store, loads the
 * scene and steps a frame, and ui() needs the game manager this brings up. Timed effects show only
 * as the world's clock is advanced.
 */
#include "game_scene.h"
#include "support/game_world.h"
#include "ui/cash_collection_controll.h"
#include "ui/cash_move.h"
#include "ui/number_text.h"
#include "ui/safe_area.h"

#include <gtest/gtest.h>

#include <climits>

namespace pounce::testing {
namespace {

// Whole parts are cut toward zero, so -3.7 gives -3 rather than -4. An amount too large for an
// int, such as 3e10, stops at the largest int, since converting it directly is undefined in C++.
TEST(NumberText, FormatsAsTheInterfaceWritesThem) {
  EXPECT_EQ(number_text::wholePart(12.9f), "12");
  EXPECT_EQ(number_text::wholePart(99.99f), "99");
  EXPECT_EQ(number_text::wholePart(-3.7f), "-3");
  EXPECT_EQ(number_text::wholePart(3e10f), "2147483647");
  EXPECT_EQ(number_text::general(3.0f), "3");
  EXPECT_EQ(number_text::general(37.5f), "37.5");
  EXPECT_EQ(number_text::general(0.1f), "0.1");
  // Cash grows large: whole amounts keep their digits instead of turning into exponents.
  EXPECT_EQ(number_text::general(100000.0f), "100000");
  EXPECT_EQ(number_text::general(3000000.0f), "3000000");
  EXPECT_EQ(number_text::general(1234.5f), "1234.5");
  EXPECT_EQ(number_text::general(0.0001f), "0.0001");
  EXPECT_EQ(number_text::general(-200000.0f), "-200000");
}

struct UiManagerTest : ::testing::Test {
  GameSceneRecipe description{{1, 2, 3, 4, 5, 6, 7, 8}, defaultSounds()};
  int poolSize = 3;
  // The scene builder reads description and poolSize through this, so both are declared before
  // world: members are initialised in declaration order.
  GameWorld world{[this](Scene& s) {
    buildGameScene(s, description);
    UiManager& ui = *s.findComponent<UiManager>();
    Node& pool = s.createNode("CashPool", ui.gamePlay.panel.get());
    for (int i = 0; i < poolSize; ++i) {
      Node& item = s.createNode("Cash" + std::to_string(i), &pool);
      item.setActive(false);
      item.addComponent<CashMove>();
    }
    ui.gamePlay.cashParent.reset(&pool);
    ui.gamePlay.cashTargetPositon.reset(&s.createNode("Target", ui.gamePlay.panel.get()));
    ui.gamePlay.killCountText.reset(
        &s.createNode("Kills", ui.gamePlay.panel.get()).addComponent<Text>());
    ui.gamePlay.confetti.reset(&s.createNode("Confetti", ui.gamePlay.panel.get()));
    ui.gamePlay.confetti->setActive(false);
    Node& payout = s.createNode("Payout", ui.levelComplete.panel.get());
    payout.setActive(false);
    ui.levelComplete.CashCollectionControll.reset(&payout.addComponent<CashCollectionControll>());
    ui.levelComplete.textCash.reset(
        &s.createNode("Win", ui.levelComplete.panel.get()).addComponent<Text>());
  }};
  UiManager& ui() { return *GameManager::Instance->uiManager; }
  void start(float cash = 0.0f, int level = 0) {
    // The store is filled before the load, so the scene comes up with this cash and level already
    // saved.
    world.store().setFloat("totalCash", cash);
    world.store().setInt("CurrentLevel", level);
    world.load();
    world.frames(1);
  }
};

TEST_F(UiManagerTest, TheCashCounterDropsTheFraction) {
  start(12.9f);
  EXPECT_EQ(ui().gamePlay.textCash->text, "12");
  // 12.9 + 87.09 makes 99.99: the text shows 99 while the store keeps the fraction for later sums.
  ui().AddCashUpdate(87.09f);
  EXPECT_EQ(ui().gamePlay.textCash->text, "99");
  EXPECT_FLOAT_EQ(world.store().getFloat("totalCash", 0), 99.99f);
}

TEST_F(UiManagerTest, TheKillCounterShowsItsLabelAndTheCount) {
  start();
  // Hidden first, so that the update has to bring the label back itself.
  ui().gamePlay.killCountText->node().setActive(false);
  ui().KillCountUpdtae(3.0f);
  EXPECT_TRUE(ui().gamePlay.killCountText->node().activeSelf());
  EXPECT_EQ(ui().gamePlay.killCountText->text, "x3");
  ui().startRoutine(ui().DisabileKillCountText());
  world.seconds(0.55);
  EXPECT_FALSE(ui().gamePlay.killCountText->node().activeSelf());
}

// Of eight levels: a stored index outside the list pays for the level it wraps to, so a win
// never costs cash.
TEST_F(UiManagerTest, TheWinAmountGrowsWithThePlayedLevel) {
  // The amount is 100 plus 10 for each step of the wrapped index. With eight levels, 8 wraps to 0
  // and pays 100, -100 is 4 above -104 and pays 140, INT_MIN is a multiple of 8 and pays 100, and
  // INT_MAX leaves 7 and pays 170.
  for (const auto& [level, amount] :
       {std::pair{0, "100"}, std::pair{7, "170"}, std::pair{8, "100"}, std::pair{-100, "140"},
        std::pair{INT_MIN, "100"}, std::pair{INT_MAX, "170"}}) {
    SCOPED_TRACE(level);
    start(0, level);
    GameManager::Instance->GameComplete();
    world.seconds(1.05);
    EXPECT_EQ(ui().levelComplete.textCash->text, amount);
    EXPECT_FLOAT_EQ(ui().levelComplete.CashCollectionControll->totalCash, std::stof(amount));
    EXPECT_FALSE(ui().levelComplete.CashCollectionControll->node().activeSelf())
        << "the payout waits for the claim control";
  }
}

TEST_F(UiManagerTest, TheTargetBarWinsWhenFull) {
  start();
  ui().TargetCounter();  // no target set: the ratio is infinite, which counts as full
  EXPECT_TRUE(ui().gamePlay.confetti->activeSelf());
  world.seconds(1.05);
  EXPECT_TRUE(ui().levelComplete.panel->activeSelf());

  // A second start() brings the confetti back to hidden and the count to zero, so three of four is
  // 0.75 and not yet full; the fourth call reaches 1.
  start();
  GameManager::Instance->totalTarget = 4;
  for (int i = 0; i < 3; ++i) ui().TargetCounter();
  EXPECT_FALSE(ui().gamePlay.confetti->activeSelf());
  ui().TargetCounter();
  EXPECT_TRUE(ui().gamePlay.confetti->activeSelf());
}

TEST_F(UiManagerTest, TheCashPoolLaunchesItsItemsInTurn) {
  start();
  std::vector<std::string> launched;
  for (int i = 0; i < 4; ++i) {
    for (std::size_t c = 0; c < 3; ++c) ui().gamePlay.cashParent->child(c)->setActive(false);
    ui().UpdateCashCountTxt({10.0f * i, 0, 0}, 5);
    for (std::size_t c = 0; c < 3; ++c) {
      if (ui().gamePlay.cashParent->child(c)->activeSelf()) launched.push_back(std::to_string(c));
    }
  }
  // Three items serve four calls, so the fourth returns to item 0 and the index then stands at 1.
  // Four calls at 5 credit 20.
  EXPECT_EQ(launched, (std::vector<std::string>{"0", "1", "2", "0"}));
  EXPECT_EQ(ui().cashImageIndex, 1);
  EXPECT_FLOAT_EQ(world.store().getFloat("totalCash", 0), 20.0f)
      << "each call credits its whole price";
}

TEST_F(UiManagerTest, APoolThatLostItemsWarnsOnceAndStartsAgainAtTheFirst) {
  start();
  Node& pool = *ui().gamePlay.cashParent;
  ui().UpdateCashCountTxt({0, 0, 0}, 1);
  ui().UpdateCashCountTxt({0, 0, 0}, 1);
  ASSERT_EQ(ui().cashImageIndex, 2);
  // Removed from the back, so index 1 still names the same item after the first removal. The
  // stored index of 2 then points past the single item left.
  pool.child(2)->destroy();
  pool.child(1)->destroy();
  world.frames(1);
  ASSERT_EQ(pool.childCount(), 1u);
  pool.child(0)->setActive(false);
  world.clearEvents();

  ui().UpdateCashCountTxt({0, 0, 0}, 1);
  EXPECT_EQ(world.warnings().size(), 1u);
  EXPECT_FALSE(pool.child(0)->activeSelf()) << "no item flies on that call";
  EXPECT_EQ(ui().cashImageIndex, 0);
  EXPECT_FLOAT_EQ(world.store().getFloat("totalCash", 0), 3.0f) << "the price is still credited";
  ui().UpdateCashCountTxt({0, 0, 0}, 1);
  EXPECT_TRUE(pool.child(0)->activeSelf());
  EXPECT_EQ(world.warnings().size(), 1u);
}

TEST_F(UiManagerTest, ACashItemFliesToTheCounterAndHides) {
  start();
  Node& item = *ui().gamePlay.cashParent->child(0);
  ui().gamePlay.cashTargetPositon->setPosition({500, 1800, 0});
  ui().UpdateCashCountTxt({100, 100, 0}, 1);
  EXPECT_EQ(item.position(), glm::vec3(100, 100, 0));
  EXPECT_FLOAT_EQ(item.localScale().x, 1.3f);
  // Flight times lie between 0.35 and 0.55 s, so the checks at 0.3 s and 0.6 s hold for whichever
  // one the item gets.
  world.seconds(0.3);
  EXPECT_TRUE(item.activeSelf()) << "no flight is shorter than 0.35 s";
  world.seconds(0.3);
  EXPECT_FALSE(item.activeSelf()) << "no flight is longer than 0.55 s";
  EXPECT_EQ(item.position(), glm::vec3(500, 1800, 0));
  EXPECT_FLOAT_EQ(item.localScale().x, 1.1f);
}

}  // namespace
}  // namespace pounce::testing

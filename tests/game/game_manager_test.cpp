/*
 * Takes the game through starts, wins, losses, kills and level changes in a headless world, and
 * checks the panels, the stored level and the logged events. The stored CurrentLevel is an index
 * from 0 into the recipe's level numbers, whereas analytics report the number itself. Each load or
 * level change brings a fresh scene, so game() looks up the current GameManager on every call, and
 * a pointer taken before a change must not be used after it.
 */
#include "game_scene.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

struct GameManagerTest : ::testing::Test {
  // Index 2 is level number 5, so the tests can tell an index from a number.
  GameSceneRecipe description{{1, 2, 5}, defaultSounds()};
  // The recipe is read at each load and not copied here, so a test may still change it before
  // loading.
  GameWorld world{[this](Scene& s) { buildGameScene(s, description); }};
  void start(std::optional<int> stored = std::nullopt) {
    // Has to be stored before load, because the scene picks its level while it is set up.
    if (stored) world.store().setInt("CurrentLevel", *stored);
    world.load();
    world.frames(1);
  }
  GameManager& game() { return *GameManager::Instance; }
  bool slotPlaying(const std::string& name) {
    for (auto& s : world.scene().findComponent<AudioManager>()->source) {
      // A slot that has played nothing yet has no clip, so that is tested before the name.
      if (s->clip() && s->clip()->name() == name && s->isPlaying()) return true;
    }
    return false;
  }
};

TEST_F(GameManagerTest, StartAndWinAreReportedWithTheLevelNumber) {
  start();
  game().GameStart();
  game().GameComplete();
  const auto analytics = world.events("analytics");
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[0]["event"], "start");
  EXPECT_EQ(analytics[0]["level"], "1");
  EXPECT_EQ(analytics[1]["event"], "finish");
  EXPECT_EQ(analytics[1]["completed"], true);
  EXPECT_EQ(analytics[1]["score"], 100.0);
  EXPECT_EQ(analytics[1]["level"], "1");
  EXPECT_TRUE(game().gameStart);
  EXPECT_TRUE(game().gameEnd);
}

TEST_F(GameManagerTest, TheWinShowsTheCompletePanelAfterOneSecond) {
  start();
  game().GameComplete();
  UiManager& ui = *game().uiManager;
  // The two waits bracket the one-second delay, at 0.95 and 1.05 seconds, so the check does not
  // hang on the exact frame.
  world.seconds(0.95);
  EXPECT_FALSE(ui.levelComplete.panel->activeSelf());
  world.seconds(0.1);
  EXPECT_TRUE(ui.levelComplete.panel->activeSelf());
  EXPECT_FALSE(ui.gamePlay.panel->activeSelf());
}

TEST_F(GameManagerTest, TheLossShowsTheFailedPanelAfterTwoSecondsAndIsNotReported) {
  start();
  game().GameFailed();
  UiManager& ui = *game().uiManager;
  world.seconds(1.95);
  EXPECT_FALSE(ui.levelFailed.panel->activeSelf());
  world.seconds(0.1);
  EXPECT_TRUE(ui.levelFailed.panel->activeSelf());
  EXPECT_TRUE(world.events("analytics").empty());
  EXPECT_TRUE(game().gameLost);
}

TEST_F(GameManagerTest, OnlyLevelNumberFiveKeepsTheCatSoundOnStart) {
  struct Case {
    int stored;
    bool keeps;
  };
  // Index 0 is level number 1 and index 2 is level number 5.
  for (const Case& c : {Case{0, false}, Case{2, true}}) {
    world.store().setInt("CurrentLevel", c.stored);
    world.load();
    world.frames(1);
    // The sound must be running before GameStart, which is the call that ends it on other levels.
    game().PlaySound("cat");
    world.frames(1);
    game().GameStart();
    world.frames(1);
    EXPECT_EQ(slotPlaying("cat"), c.keeps) << "stored index " << c.stored;
  }
}

TEST_F(GameManagerTest, AKillAfterALossVibratesOnceAndDoesNotWin) {
  start();
  game().GameFailed();
  game().EnemyKilled();
  const auto haptics = world.events("haptic");
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_EQ(haptics[0]["ms"], 250);
  EXPECT_TRUE(world.events("analytics").empty());
}

TEST_F(GameManagerTest, AKillWithNoTargetWinsAndVibratesTwice) {
  start();
  game().EnemyKilled();
  // One vibration for the kill itself and one for the win it brings.
  EXPECT_EQ(world.events("haptic").size(), 2u);
  // The single event is the finish, as GameStart was not called.
  EXPECT_EQ(world.events("analytics").size(), 1u);
}

TEST_F(GameManagerTest, TheFirstEndOfALevelStandsAndALaterOneIsLoggedAndIgnored) {
  struct Case {
    bool firstWins;
    bool secondWins;
  };
  for (const Case& c :
       {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    start();
    // Events pile up in the world across loads, so those of the previous case and of this start
    // are dropped before counting.
    world.clearEvents();
    auto end = [this](bool win) { win ? game().GameComplete() : game().GameFailed(); };
    end(c.firstWins);
    world.frames(1);
    end(c.secondWins);
    // Longer than both panel delays, so a panel wrongly queued by the second end would be showing
    // by now.
    world.seconds(2.5);
    const std::string what =
        std::string(c.firstWins ? "win" : "loss") + " then " + (c.secondWins ? "win" : "loss");
    UiManager& ui = *game().uiManager;
    EXPECT_EQ(ui.levelComplete.panel->activeSelf(), c.firstWins) << what;
    EXPECT_EQ(ui.levelFailed.panel->activeSelf(), !c.firstWins) << what;
    EXPECT_EQ(game().gameLost, !c.firstWins) << what;
    EXPECT_EQ(world.events("analytics").size(), c.firstWins ? 1u : 0u) << what;
    std::size_t endSounds = 0;
    for (const auto& e : world.events("sound")) {
      // Adds 1 for either end sound, so a second end that still played its sound would give 2.
      endSounds += e["name"] == "GameComplete" || e["name"] == "GameOver";
    }
    EXPECT_EQ(endSounds, 1u) << what;
    const auto levels = world.events("level");
    ASSERT_EQ(levels.size(), 1u) << what;
    EXPECT_EQ(levels[0]["result"], c.firstWins ? "won" : "lost") << what;
    std::size_t ignored = 0;
    for (const auto& e : world.events("log")) {
      ignored += e["text"].get<std::string>().find("; ignored") != std::string::npos;
    }
    EXPECT_EQ(ignored, 1u) << what;
  }
}

TEST_F(GameManagerTest, ReplayKeepsTheLevelAndNextWrapsAfterTheLast) {
  start(2);
  game().Replay();
  world.frames(2);
  // The default -1 keeps a missing entry apart from the valid index 0.
  EXPECT_EQ(world.store().getInt("CurrentLevel", -1), 2);
  EXPECT_TRUE(world.scene().find("/Levels/Level3")->activeSelf());
  game().Next();
  world.frames(2);
  // After index 2, the last of three levels, the next one is 0 again.
  EXPECT_EQ(world.store().getInt("CurrentLevel", -1), 0);
  EXPECT_TRUE(world.scene().find("/Levels/Level1")->activeSelf());
  EXPECT_FALSE(game().gameEnd) << "each level starts in a fresh scene";
}

TEST_F(GameManagerTest, TheLevelAimIsWrittenWhenTheSceneWakes) {
  description.levelNums = {1, 2};
  world.store().setInt("CurrentLevel", 1);
  // Loads without start, which would also run a frame, so the text must already be there when load
  // returns. Index 1 of {1, 2} gives "Aim 2".
  world.load();
  EXPECT_EQ(game().uiManager->gamePlay.levelText->text, "Aim 2");
}

}  // namespace
}  // namespace pounce::testing

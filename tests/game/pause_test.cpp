/*
 * Drives a built game scene through pausing and resuming, and checks what must stand still
 * meanwhile: game time, component updates, routines, delayed calls and sound. The fixture adds a
 * pause menu with two hidden panels and a ticking component to the UI node, loads the scene and
 * runs one frame, so a test begins on the menu and calls GameStart itself before play. Pauses come
 * from the menu's methods or a simulated Escape press, and the outcome is read from the time
 * service, the audio device and the recorded events.
 */
#include "engine/core/input.h"
#include "game_scene.h"
#include "support/game_world.h"
#include "ui/pause_menu.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// Counts its updates and marks every half second of game time from a routine.
struct Ticker : Component {
  POUNCE_COMPONENT(Ticker)
  int updates = 0;
  std::vector<double> beats;
  static void reflect(Reflector<Ticker>&) {}
  void update() override { ++updates; }
  Routine Beat() {
    for (;;) {
      co_await seconds(0.5);
      beats.push_back(services().time.time);
    }
  }
};

struct PauseTest : ::testing::Test {
  std::unique_ptr<GameWorld> world;
  PauseTest() {
    world = std::make_unique<GameWorld>([](Scene& s) {
      buildGameScene(s, GameSceneRecipe{{1}, defaultSounds()});
      Node& ui = *s.find("/UI");
      auto& menu = ui.addComponent<PauseMenu>();
      menu.pausePanel.reset(&s.createNode("Pause", &ui));
      menu.quitPanel.reset(&s.createNode("Quit", &ui));
      menu.pausePanel->setActive(false);
      menu.quitPanel->setActive(false);
      ui.addComponent<Ticker>();
    });
    world->load();
    world->frames(1);
  }
  PauseMenu& menu() { return *world->scene().findComponent<PauseMenu>(); }
  Ticker& ticker() { return *world->scene().findComponent<Ticker>(); }
  GameManager& game() { return *GameManager::Instance; }
  double time() { return world->services().time.time; }
  bool soundPaused() { return world->engine().audioDevice()->paused(); }
  // Holds the key for one frame and lets it go before returning, so two calls in a row count as
  // two separate presses.
  void escape() {
    Input& input = world->services().input;
    input.beginFrame();
    input.setKey(kPauseAction, true);
    world->frames(1);
    input.setKey(kPauseAction, false);
    input.beginFrame();
  }
};

TEST_F(PauseTest, GameTimeUpdatesRoutinesDelayedCallsAndSoundWaitUntilTheResume) {
  game().GameStart();
  ticker().startRoutine(ticker().Beat());
  // Only 1.0 s passes before the pause, so 0.2 s of this delay is still owed when play resumes.
  game().invoke("GameComplete", 1.2);
  world->seconds(1.0);
  ASSERT_EQ(ticker().beats.size(), 2u);

  menu().Pause();
  world->frames(1);  // the pause holds from the frame after the press
  const double pausedAt = time();
  const int updates = ticker().updates;
  world->seconds(3.0);
  EXPECT_DOUBLE_EQ(time(), pausedAt);
  EXPECT_EQ(ticker().updates, updates);
  EXPECT_EQ(ticker().beats.size(), 2u);
  EXPECT_TRUE(world->events("level").empty()) << "the delayed win waits too";
  EXPECT_TRUE(soundPaused());
  EXPECT_TRUE(menu().pausePanel->activeSelf());

  escape();
  world->frames(1);
  EXPECT_FALSE(soundPaused());
  EXPECT_FALSE(menu().pausePanel->activeSelf());
  // Half a second covers both waits: the third beat, due 0.5 s after the second, and the 0.2 s
  // left of the delayed win.
  world->seconds(0.5);
  EXPECT_GT(ticker().updates, updates);
  EXPECT_EQ(ticker().beats.size(), 3u);
  ASSERT_EQ(world->events("level").size(), 1u) << "due 1.2 s of game time after it was asked";
  EXPECT_NEAR(world->events("level")[0]["time"].get<double>(), pausedAt + 0.2, 0.05);
}

TEST_F(PauseTest, EscapeAsksToQuitOnTheMenuAndPausesInPlay) {
  escape();
  EXPECT_TRUE(menu().quitPanel->activeSelf()) << "on the menu, Escape asks whether to quit";
  EXPECT_FALSE(world->services().time.paused);
  escape();
  EXPECT_FALSE(menu().quitPanel->activeSelf()) << "and a second Escape stays";

  // Once the level has started the same key means pause, and the quit question must stay hidden.
  game().GameStart();
  escape();
  EXPECT_TRUE(world->services().time.paused);
  EXPECT_FALSE(menu().quitPanel->activeSelf());
  escape();
  EXPECT_FALSE(world->services().time.paused);

  menu().Quit();
  EXPECT_TRUE(world->services().quit.asked());
}

TEST_F(PauseTest, TheEndOfALevelCannotBePausedAndASceneLoadEndsThePause) {
  game().GameStart();
  game().GameComplete();
  menu().Pause();
  EXPECT_FALSE(world->services().time.paused);

  // The finished level refuses a pause, so a fresh scene is needed for the second half.
  world->load();
  world->frames(1);
  game().GameStart();
  menu().Pause();
  ASSERT_TRUE(world->services().time.paused);
  // Leaves while still paused, so it is the reload that has to end the pause and let the sound run
  // again.
  menu().BackToMenu();
  world->frames(2);
  EXPECT_FALSE(world->services().time.paused);
  EXPECT_FALSE(soundPaused());
  EXPECT_FALSE(game().gameStart) << "the reloaded scene starts on the menu";
}

}  // namespace
}  // namespace pounce::testing

// The house's pause: the in-play button, the pause panel's controls, and game time held.
#include "house/house_run.h"
#include "house/house_world.h"

#include "engine/ui/slider.h"
#include "game/game_manager.h"
#include "ui/pause_menu.h"
#include "ui/volume_slider.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

constexpr const char* kPauseButton = "/UI/Safe/GamePlay/PauseButton";
constexpr const char* kResume = "/UI/Safe/Pause/Card/Resume";

// Counts the start events; each comparison adds 0 or 1, so a run that never started gives 0.
int starts(const PounceRun& run) {
  int n = 0;
  for (const auto& e : run.of("analytics")) n += e["event"] == "start";
  return n;
}

TEST_F(HouseRun, ThePauseButtonHoldsGameTimeUntilResume) {
  // Script times run on through the pause, or the resume press at 1.5 would never come, while the
  // times on the events are game time and stand still.
  const PounceRun run =
      play(at(0.2, press(kPlay)) + at(0.5, press(kPauseButton)) + at(1.5, press(kResume)) +
           at(1.7, "call /GameManager GameComplete") + at(2.0, "quit"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto pauses = run.of("pause");
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0]["paused"], true);
  EXPECT_EQ(pauses[1]["paused"], false);
  EXPECT_NEAR(pauses[1]["time"].get<double>() - pauses[0]["time"].get<double>(), 0.0, 0.02)
      << "a second paused is no game time";
  ASSERT_EQ(run.of("level").size(), 1u);
  // Game time at the win: 0.5 s before the pause plus 1.7 - 1.5 = 0.2 s after it, 0.7 in all.
  EXPECT_NEAR(run.of("level")[0]["time"].get<double>(), 0.7, 0.05);
}

TEST_F(HouseRun, ThePausePanelReplaysTheLevelOrGoesBackToTheMenu) {
  // Both controls reload the scene, so the number of starts tells them apart: Replay starts the
  // level again without a press of Play, 1 + 1 = 2, while Menu leaves it at 1.
  const struct {
    const char* control;
    int starts;
  } cases[] = {{"/UI/Safe/Pause/Card/Replay", 2}, {"/UI/Safe/Pause/Card/Menu", 1}};
  for (const auto& c : cases) {
    const PounceRun run = play(at(0.2, press(kPlay)) + at(0.5, press(kPauseButton)) +
                               at(0.8, press(c.control)) + at(1.2, "quit"));
    ASSERT_EQ(run.exitCode, 0) << c.control << "\n" << run.err;
    EXPECT_EQ(run.of("scene").size(), 2u) << c.control << ": the scene reloads";
    EXPECT_EQ(starts(run), c.starts) << c.control;
    // The last pause event must be a release, or the reloaded scene would begin with its time
    // held.
    EXPECT_EQ(run.of("pause").back()["paused"], false) << c.control;
  }
}

// The volume bars answer the pointer: a tap sets the volume where it lands, a drag follows it.
// At the headless 1080x1920 the music bar spans x 410 to 850 at y 570, the effects bar the same
// at y 450.
TEST_F(HouseRun, ThePausePanelsVolumeBarsFollowThePointer) {
  // Pointer positions are fractions of the screen. The tap lands at x 0.685185 x 1080 = 740, so
  // (740 - 410) / 440 = 0.75 on the effects bar. The drag goes down on the music bar at x 432,
  // giving 22 / 440 = 0.05, and moves to 630, giving 220 / 440 = 0.5.
  const PounceRun run = play(at(0.2, press(kPlay)) + at(0.5, press(kPauseButton)) +
                             at(0.8, "tap 0.685185 0.234375") + at(1.0, "down 0.4 0.296875") +
                             at(1.1, "move 0.583333 0.296875") + at(1.2, "up") + at(1.4, "quit"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto effects = storeWrites(run, "effectsVolume");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NEAR(effects[0].get<double>(), 0.75, 0.01);
  const auto music = storeWrites(run, "musicVolume");
  // Letting go at 1.2 must store nothing further.
  ASSERT_EQ(music.size(), 2u) << "the press, then the drag";
  EXPECT_NEAR(music[0].get<double>(), 0.05, 0.01);
  EXPECT_NEAR(music[1].get<double>(), 0.5, 0.01);
}

// Opened, the panel's bars and knobs stand at the stored volumes; a new volume moves them.
TEST(HousePausePanel, TheVolumeBarsShowTheStoredVolumes) {
  HouseWorld house;
  // Stored before the load, so the bars have to pick the settings up themselves; SetVolume comes
  // only later.
  house.world.store().setFloat("musicVolume", 0.25f);
  house.world.store().setFloat("effectsVolume", 0.0f);
  house.world.load();
  house.world.frames(2);
  GameManager::Instance->GameStart();
  house.component<PauseMenu>("/UI").Pause();
  house.world.frames(1);
  auto& music = house.component<VolumeSlider>("/UI/Safe/Pause/Card/MusicVolume");
  auto& effects = house.component<VolumeSlider>("/UI/Safe/Pause/Card/EffectsVolume");
  for (const auto& [bar, volume] : {std::pair{&music, 0.25f}, std::pair{&effects, 0.0f}}) {
    EXPECT_FLOAT_EQ(bar->getComponent<Slider>()->normalizedValue(), volume) << bar->node().path();
    ASSERT_TRUE(bar->handle);
    // Anchors are fractions of the parent's width: at 0.25 the knob stands a quarter of the way
    // along.
    EXPECT_FLOAT_EQ(bar->handle->anchorMin.x, volume) << bar->node().path();
  }
  effects.SetVolume(0.8f);
  EXPECT_FLOAT_EQ(effects.getComponent<Slider>()->normalizedValue(), 0.8f);
  EXPECT_FLOAT_EQ(effects.handle->anchorMax.x, 0.8f);
  EXPECT_FLOAT_EQ(music.getComponent<Slider>()->normalizedValue(), 0.25f) << "its own bar only";
}

}  // namespace
}  // namespace pounce::testing

// The whole game's cost of one frame with the cat under control, headless, in the bundled
// house: a joystick level with the cat walking in circles (the mouse level, its mouse running
// its loop), the feeding level with a tap every second, and the dog chase while the dog runs
// after the swerving cat. Every system runs (physics, navigation, animators, tweens, audio
// mixing, interface).
#include "game/game_manager.h"
#include "game/level_manager1.h"
#include "support/house_session.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

struct Level {
  pounce::bench::HouseSession house;
  double time = 0.0;

  /// The house at the first level whose record has `levelNum`, started.
  explicit Level(int levelNum) {
    const auto& levels = GameManager::Instance->levelManager->levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (levels[i] && levels[i]->levelNum == levelNum) {
        house.engine->store().setInt("CurrentLevel", static_cast<int>(i));
        break;
      }
    }
    house.loop.services().scenes.load(0);
    frame([](pounce::Input&) {});
    GameManager::Instance->GameStart();
  }
  /// One frame; `act` changes the input after last frame's edges were cleared.
  template <class Act>
  void frame(Act act) {
    house.loop.services().input.beginFrame();
    act(house.loop.services().input);
    house.loop.frame(1.0 / 60.0);
    time += 1.0 / 60.0;
  }
};

void BM_CatWalkingFrame(benchmark::State& state) {
  // The mouse runs its loop on the navigation mesh meanwhile; a catch starts the level again.
  auto level = std::make_unique<Level>(1);
  for (auto _ : state) {
    if (GameManager::Instance->gameEnd) {
      state.PauseTiming();
      level = std::make_unique<Level>(1);
      state.ResumeTiming();
    }
    const float a = static_cast<float>(level->time * 0.7);
    level->frame([a](pounce::Input& input) { input.setStick({std::sin(a), std::cos(a)}); });
  }
}
BENCHMARK(BM_CatWalkingFrame)->Unit(benchmark::kMicrosecond);

void BM_FeedingFrame(benchmark::State& state) {
  Level level(6);
  int frame = 0;
  for (auto _ : state) {
    const int phase = ++frame % 60;
    level.frame([phase](pounce::Input& input) {
      if (phase == 0) input.press({540.0f, 960.0f});
      if (phase == 1) input.release();
    });
  }
}
BENCHMARK(BM_FeedingFrame)->Unit(benchmark::kMicrosecond);

void BM_DogChaseFrame(benchmark::State& state) {
  // Into the dog zone, then the frames of the run: the dog chasing, the cat swerving.
  auto chase = std::make_unique<Level>(3);
  auto toTheRun = [](Level& level) {
    for (int i = 0; i < 60; ++i) level.frame([](pounce::Input& input) { input.setStick({0, 1}); });
    for (int i = 0; i < 240; ++i) level.frame([](pounce::Input& input) { input.setStick({0, 0}); });
  };
  toTheRun(*chase);
  int frame = 0;
  for (auto _ : state) {
    if (GameManager::Instance->gameEnd) {
      state.PauseTiming();
      chase = std::make_unique<Level>(3);
      toTheRun(*chase);
      state.ResumeTiming();
    }
    const float x = 540.0f + 300.0f * std::sin(static_cast<float>(++frame) * 0.05f);
    chase->frame([x](pounce::Input& input) {
      if (!input.pointerHeld()) input.press({x, 600.0f});
      input.moveTo({x, 600.0f});
    });
  }
}
BENCHMARK(BM_DogChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

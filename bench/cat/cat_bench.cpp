// The whole game's cost of one frame with the cat under control, headless, in the bundled
// house: a joystick level with the cat walking in circles (the mouse level, its mouse running
// its loop), the feeding level with a tap every second, and the dog chase while the dog runs
// after the swerving cat. Every system runs (physics, navigation, animators, tweens, audio
// mixing, interface).
#include "engine/app/engine_components.h"
#include "engine/app/engine_services.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/game_manager.h"
#include "game/level_manager1.h"
#include "game_components.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>

namespace {

struct Level {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pounce-bench-cat-" + std::to_string(::getpid()));
  pounce::ComponentRegistry registry;
  pounce::AssetLibrary assets;
  std::filesystem::path file = std::filesystem::path(POUNCE_BUILD_ASSETS) / "house.json";
  pounce::FrameLoop loop{[this](pounce::Scene& scene, int) {
    return pounce::loadScene(file, scene, registry, assets).ok();
  }};
  std::unique_ptr<pounce::EngineServices> engine;
  double time = 0.0;

  /// Loads the house at the first level whose record has `levelNum`, and starts it.
  explicit Level(int levelNum) {
    pounce::log::setConsole(false);
    std::filesystem::create_directories(data);
    pounce::registerEngineComponents(registry, assets);
    registerGameComponents(registry);
    assets.setRoot(POUNCE_BUILD_ASSETS);
    pounce::EngineSetup setup;
    setup.dataDir = data;
    std::string error;
    engine = pounce::EngineServices::create(loop, setup, error);
    if (!engine || !loop.load(0)) std::abort();
    const auto& levels = GameManager::Instance->levelManager->levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (levels[i] && levels[i]->levelNum == levelNum) {
        engine->store().setInt("CurrentLevel", static_cast<int>(i));
      }
    }
    loop.services().scenes.load(0);
    frame([](pounce::Input&) {});
    GameManager::Instance->GameStart();
  }
  ~Level() {
    loop.unload();
    engine.reset();
    std::filesystem::remove_all(data);
  }
  /// One frame; `act` changes the input after last frame's edges were cleared.
  template <class Act>
  void frame(Act act) {
    loop.services().input.beginFrame();
    act(loop.services().input);
    loop.frame(1.0 / 60.0);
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

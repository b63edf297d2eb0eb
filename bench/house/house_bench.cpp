// The bundled house, headless: building the scene from its file, reloading it the way every
// level start does, and one idle frame of the loaded scene.
#include "engine/app/engine_components.h"
#include "engine/app/engine_services.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game_components.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

namespace {

struct House {
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pounce-bench-" + std::to_string(::getpid()));
  pounce::ComponentRegistry registry;
  pounce::AssetLibrary assets;
  std::filesystem::path file = std::filesystem::path(POUNCE_BUILD_ASSETS) / "house.json";
  pounce::FrameLoop loop{[this](pounce::Scene& scene, int) {
    return pounce::loadScene(file, scene, registry, assets).ok();
  }};
  std::unique_ptr<pounce::EngineServices> engine;

  House() {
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
  }
  ~House() {
    loop.unload();
    engine.reset();
    std::filesystem::remove_all(data);
  }
};

void BM_LoadHouse(benchmark::State& state) {
  House house;
  for (auto _ : state) {
    pounce::Scene scene(house.loop.services());
    benchmark::DoNotOptimize(
        pounce::loadScene(house.file, scene, house.registry, house.assets).ok());
    scene.wake();
  }
}
BENCHMARK(BM_LoadHouse)->Unit(benchmark::kMicrosecond);

void BM_ReloadHouse(benchmark::State& state) {
  House house;
  for (auto _ : state) {
    house.loop.services().scenes.load(0);
    house.loop.frame(1.0 / 60.0);  // the reload happens at the start of the next frame
  }
}
BENCHMARK(BM_ReloadHouse)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
  House house;
  house.loop.frame(1.0 / 60.0);
  for (auto _ : state) house.loop.frame(1.0 / 60.0);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

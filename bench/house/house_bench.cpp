// The bundled house, headless: building the scene from its file with the asset library warm
// (every file already read, as on a level restart) and cold (a fresh library, as at start-up),
// reloading it the way every level start does, and one idle frame of the loaded scene, with the
// interface layout of that frame on its own.
#include "support/house_session.h"

#include "engine/ui/ui_system.h"

#include <benchmark/benchmark.h>

namespace {

using House = pounce::bench::HouseSession;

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

void BM_LoadHouseColdAssets(benchmark::State& state) {
  House house;
  for (auto _ : state) {
    pounce::AssetLibrary assets;  // templates, materials, clips and sounds read again
    pounce::ComponentRegistry registry;
    pounce::registerEngineComponents(registry, assets);
    registerGameComponents(registry);
    assets.setRoot(POUNCE_BUILD_ASSETS);
    pounce::Scene scene(house.loop.services());
    if (!pounce::loadScene(house.file, scene, registry, assets).ok()) {
      state.SkipWithError("the house does not load");
      return;
    }
    scene.wake();
  }
}
BENCHMARK(BM_LoadHouseColdAssets)->Unit(benchmark::kMicrosecond);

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

// The part of the idle frame that lays out the menu's interface, on its own.
void BM_IdleLayout(benchmark::State& state) {
  House house;
  house.loop.frame(1.0 / 60.0);
  auto* ui = house.loop.services().find<pounce::UiSystem>();
  if (!ui) {
    state.SkipWithError("the house has no interface system");
    return;
  }
  for (auto _ : state) ui->layout();
}
BENCHMARK(BM_IdleLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

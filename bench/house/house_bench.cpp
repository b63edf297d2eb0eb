// The bundled house, headless: building the scene from its file with the asset library warm
// (every file already read, as on a level restart) and cold (a fresh library, as at start-up),
// reloading it the way every level start does, and one idle frame of the loaded scene.
#include "support/house_session.h"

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

}  // namespace

// The mouse level's navigation mesh over the bundled house: baking it (what the build does),
// loading the asset (from the file, and from the asset library once it is there), the check
// every level start makes that the bake is fresh, and one path query across the room.
#include "engine/app/engine_components.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/nav/nav.h"
#include "engine/scene/scene.h"
#include "game_components.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kLevel = "/Levels/Level1";

// The house as a scene file is read, without services: enough for the surfaces and colliders.
struct HouseScene {
  pounce::ComponentRegistry registry;
  pounce::AssetLibrary assets;
  pounce::Services services;
  pounce::Scene scene{services};
  pounce::NavMeshSurface* surface = nullptr;

  HouseScene() {
    pounce::log::setConsole(false);
    pounce::registerEngineComponents(registry, assets);
    registerGameComponents(registry);
    assets.setRoot(POUNCE_BUILD_ASSETS);
    const auto file = std::filesystem::path(POUNCE_BUILD_ASSETS) / "house.json";
    if (!pounce::loadScene(file, scene, registry, assets).ok()) std::abort();
    pounce::Node* level = scene.find(kLevel);
    surface = level ? level->getComponent<pounce::NavMeshSurface>() : nullptr;
    if (!surface || !surface->mesh()) std::abort();
  }
};

void BM_BakeMouseLevel(benchmark::State& state) {
  HouseScene house;
  for (auto _ : state) benchmark::DoNotOptimize(pounce::bakeNavMesh(*house.surface).polygons);
}
BENCHMARK(BM_BakeMouseLevel)->Unit(benchmark::kMillisecond);

void BM_LoadNavMeshFromFile(benchmark::State& state) {
  const auto file = std::filesystem::path(POUNCE_BUILD_ASSETS) / "nav/level1.navmesh";
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(pounce::NavMesh::load(file, error));
}
BENCHMARK(BM_LoadNavMeshFromFile)->Unit(benchmark::kMicrosecond);

void BM_LoadNavMeshFromLibrary(benchmark::State& state) {
  HouseScene house;
  std::string error;
  for (auto _ : state)
    benchmark::DoNotOptimize(house.assets.load<pounce::NavMesh>("nav/level1.navmesh", error));
}
BENCHMARK(BM_LoadNavMeshFromLibrary)->Unit(benchmark::kMicrosecond);

// What a level start adds for the bake: gathering the level's colliders again and hashing them.
void BM_FreshnessCheck(benchmark::State& state) {
  HouseScene house;
  const pounce::NavBakeSettings settings = house.surface->bakeSettings();
  for (auto _ : state)
    benchmark::DoNotOptimize(pounce::NavGeometry::ofSurface(*house.surface).hash(settings));
}
BENCHMARK(BM_FreshnessCheck)->Unit(benchmark::kMicrosecond);

void BM_PathAcrossTheRoom(benchmark::State& state) {
  HouseScene house;
  const pounce::NavMesh& mesh = *house.surface->mesh();
  const glm::vec3 reach(0.5f, 1.0f, 0.5f);
  const pounce::NavPoint from = mesh.nearest({-2.6f, 0, 0.9f}, reach);
  const pounce::NavPoint to = mesh.nearest({2.2f, 0, 3.3f}, reach);
  if (!from || !to) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(mesh.findPath(from, to));
}
BENCHMARK(BM_PathAcrossTheRoom)->Unit(benchmark::kMicrosecond);

}  // namespace

// Frames per second of the bundled house at 1280x720 offscreen, as `pounce play` draws it:
// the whole frame loop (the menu over the level's room) with the renderer and the interface.
// The argument is the level shown behind the menu (1 = the first).
//   bench_render --benchmark_filter=HouseFrame --benchmark_counters_tabular=true
#include "engine/app/engine_components.h"
#include "engine/app/engine_services.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game_components.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace pounce {
namespace {

void HouseFrame(benchmark::State& state) {
  log::setConsole(false);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pounce-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  ComponentRegistry registry;
  AssetLibrary assets;
  registerEngineComponents(registry, assets);
  registerGameComponents(registry);
  assets.setRoot(POUNCE_BUILD_ASSETS);
  const std::filesystem::path file = std::filesystem::path(POUNCE_BUILD_ASSETS) / "house.json";
  FrameLoop loop{[&](Scene& scene, int) { return loadScene(file, scene, registry, assets).ok(); }};
  EngineSetup setup;
  setup.dataDir = data;
  WindowOptions window;
  window.offscreen = true;
  window.width = 1280;
  window.height = 720;
  setup.window = window;
  std::string error;
  auto engine = EngineServices::create(loop, setup, error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine->store().setInt("CurrentLevel", int(state.range(0)) - 1);
  if (!loop.load(0)) {
    state.SkipWithError("the house does not load");
    return;
  }
  for (auto _ : state) {
    loop.services().input.beginFrame();
    loop.frame(1.0 / 60.0);
    engine->window()->swap();
    glFinish();  // count the whole frame, not just handing it to the driver
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = engine->renderer()->stats().drawCalls;
  state.counters["triangles"] = engine->renderer()->stats().triangles;
  state.counters["culled"] = engine->renderer()->stats().culled;
  loop.unload();
  engine.reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(HouseFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pounce

// Frames per second of the bundled house at 1280x720 offscreen, as `pounce play` draws it:
// the whole frame loop (the menu over the level's room) with the renderer and the interface.
// The argument is the level shown behind the menu (1 = the first).
//   bench_render --benchmark_filter=HouseFrame --benchmark_counters_tabular=true
#include "engine/render/gl_painter.h"
#include "support/house_session.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

namespace pounce {
namespace {

void HouseFrame(benchmark::State& state) {
  EngineSetup setup;
  WindowOptions window;
  window.offscreen = true;
  window.width = 1280;
  window.height = 720;
  setup.window = window;
  std::string failure;
  bench::HouseSession house(int(state.range(0)) - 1, setup, &failure);
  if (!house.engine) {
    state.SkipWithError(failure.c_str());
    return;
  }
  FrameLoop& loop = house.loop;
  EngineServices* engine = house.engine.get();
  for (auto _ : state) {
    loop.services().input.beginFrame();
    loop.frame(1.0 / 60.0);
    engine->window()->swap();
    glFinish();  // count the whole frame, not just handing it to the driver
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = engine->renderer()->stats().drawCalls;
  if (const auto* painter = dynamic_cast<const GlPainter*>(&engine->renderer()->painter())) {
    state.counters["uiDraws"] = painter->batches();
  }
  state.counters["triangles"] = engine->renderer()->stats().triangles;
  state.counters["culled"] = engine->renderer()->stats().culled;
}
BENCHMARK(HouseFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pounce

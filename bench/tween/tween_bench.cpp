// Tween costs per frame: 1,000 running node tweens advanced once (the payout's worst case is a
// few dozen), the same tweens inside sequences, and a frame that makes and finishes 1,000 tweens.
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/tween/tweening.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace pounce;

constexpr double kFrame = 1.0 / 60.0;

// Members are built in this order and destroyed in reverse, so the services outlive the scene and
// the tween system constructed from them.
struct World {
  Services services;
  Scene scene{services};
  TweenSystem tweens{services};
  std::vector<Node*> nodes;

  explicit World(int count) {
    for (int i = 0; i < count; ++i)
      nodes.push_back(&scene.createNode(std::string("N").append(std::to_string(i))));
    scene.wake();
  }
  void frame() {
    // The clock is moved by hand before the tweens run, since no frame loop drives this world.
    services.time.frameCount += 1;
    services.time.time += kFrame;
    tweens.animate(scene, kFrame);
  }
};

void BM_RunningTweens(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (Node* n : w.nodes) {
    // Endless loops keep the tweens running however many iterations are timed, so no frame
    // measures an emptied system.
    w.tweens.move(*n, {1, 2, 3}, 1.0)->setLoops(-1, LoopType::Yoyo).setEase(Ease::InOutSine);
  }
  for (auto _ : state) w.frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunningTweens)->Arg(1000);

void BM_TweensInSequences(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  // Nodes are taken four at a time, so 1000 make 250 sequences; the bound leaves out a remainder
  // of fewer than four.
  for (std::size_t i = 0; i + 3 < w.nodes.size(); i += 4) {
    auto s = w.tweens.sequence();
    for (std::size_t k = 0; k < 4; ++k) s->append(w.tweens.move(*w.nodes[i + k], {1, 2, 3}, 0.25));
    s->prependInterval(0.1).setLoops(-1);
  }
  for (auto _ : state) w.frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensInSequences)->Arg(1000);

void BM_MakeAndFinishTweens(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  int completed = 0;
  for (auto _ : state) {
    // Making the tweens is part of the timed work; with zero duration the one frame below finishes
    // them, so they don't pile up across iterations.
    for (Node* n : w.nodes)
      w.tweens.scale(*n, glm::vec3(2), 0.0)->onComplete([&completed] { ++completed; });
    w.frame();
  }
  benchmark::DoNotOptimize(completed);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MakeAndFinishTweens)->Arg(1000);

}  // namespace

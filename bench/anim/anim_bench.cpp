// Animator cost per frame: N animated characters, each with four tracks on two child nodes
// (position and rotation of two paws), playing one looping state, or in the middle of a
// cross-fade (two clips sampled and blended per frame).
#include "engine/anim/anim.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace pounce;

// Two looping states of four tracks each; "fade" starts a cross-fade too long to end in a run.
constexpr const char* kController = R"({
  "parameters": {"fade": "bool"},
  "defaultState": "Walk",
  "states": {
    "Walk": {"clip": {"length": 1, "loop": true, "tracks": [
      {"path": "PawL", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.2, 0.3]}, {"time": 1, "value": [0, 0, 0]}]},
      {"path": "PawL", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [30, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]},
      {"path": "PawR", "property": "position", "keys": [{"time": 0, "value": [0, 0.2, 0.3]}, {"time": 0.5, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0.2, 0.3]}]},
      {"path": "PawR", "property": "rotation", "keys": [{"time": 0, "value": [30, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}, {"time": 1, "value": [30, 0, 0]}]}]},
      "transitions": [{"to": "Run", "conditions": [{"parameter": "fade", "is": true}], "duration": 100000}]},
    "Run": {"clip": {"length": 0.5, "loop": true, "tracks": [
      {"path": "PawL", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0.3, 0.5]}, {"time": 0.5, "value": [0, 0, 0]}]},
      {"path": "PawL", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [45, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]},
      {"path": "PawR", "property": "position", "keys": [{"time": 0, "value": [0, 0.3, 0.5]}, {"time": 0.25, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.3, 0.5]}]},
      {"path": "PawR", "property": "rotation", "keys": [{"time": 0, "value": [45, 0, 0]}, {"time": 0.25, "value": [0, 0, 0]}, {"time": 0.5, "value": [45, 0, 0]}]}]}}
  }
})";

struct Herd {
  Services services;
  AnimationSystem system;
  std::unique_ptr<Scene> scene;

  Herd(int count, bool fading) {
    std::string error;
    const auto controller = parseAnimatorController(kController, "bench.json", error);
    if (!controller) {
      std::abort();
    }
    services.provide(&system);
    scene = std::make_unique<Scene>(services);
    for (int i = 0; i < count; ++i) {
      Node& cat = scene->createNode("Cat" + std::to_string(i));
      scene->createNode("PawL", &cat);
      scene->createNode("PawR", &cat);
      Animator& a = cat.addComponent<Animator>();
      a.controller = controller;
      a.setBool("fade", fading);
    }
    scene->wake();
    frame();  // binds the poses and, when fading, starts the fades
  }
  ~Herd() {
    system.sceneUnloading(*scene);
    scene.reset();
  }
  void frame() { system.animate(*scene, 1.0 / 60.0); }
};

void BM_AnimatorsPlaying(benchmark::State& state) {
  Herd herd(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    herd.frame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsPlaying)->Arg(100)->Arg(1000);

void BM_AnimatorsFading(benchmark::State& state) {
  Herd herd(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    herd.frame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsFading)->Arg(100)->Arg(1000);

}  // namespace

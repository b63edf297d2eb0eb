// The cost of a physics step and of ray casts as the number of static colliders grows:
// N crates on a floor in a square grid, a ring of 50 trigger volumes among them and one
// character walking a circle that crosses the ring (collide-and-slide every step).
//
//   bench_physics --benchmark_counters_tabular=true
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace pounce {
namespace {

constexpr float kSpacing = 2.0f;
constexpr int kTriggers = 50;

struct World {
  Services services;
  PhysicsWorld physics;
  std::unique_ptr<Scene> scene;
  CharacterController* cat = nullptr;
  float side = 0;  // the grid's width
  float vy = 0;
  int frame = 0;

  explicit World(int crates) {
    services.provide<PhysicsWorld>(&physics);
    scene = std::make_unique<Scene>(services);
    scene->wake();
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crates))));
    side = static_cast<float>(perRow) * kSpacing;
    Node& floor = scene->createNode("Floor");
    floor.setPosition({side / 2, -0.5f, side / 2});
    floor.addComponent<BoxCollider>().size = {side + 4, 1, side + 4};
    for (int i = 0; i < crates - 1; ++i) {  // the floor is one of them
      Node& crate = scene->createNode("Crate");
      const auto col = static_cast<float>(i % perRow);
      const int rowIndex = i / perRow;
      const auto row = static_cast<float>(rowIndex);
      crate.setPosition({col * kSpacing + 0.5f, 0.5f, row * kSpacing + 0.5f});
      crate.addComponent<BoxCollider>();
    }
    for (int i = 0; i < kTriggers; ++i) {
      Node& zone = scene->createNode("Zone");
      const float a = static_cast<float>(i) * 6.2831853f / kTriggers;
      zone.setPosition({side / 2 + 8 * std::cos(a), 1, side / 2 + 8 * std::sin(a)});
      auto& box = zone.addComponent<BoxCollider>();
      box.size = {1, 2, 1};
      box.isTrigger = true;
    }
    Node& catNode = scene->createNode("Cat");
    catNode.setPosition({side / 2 + 6, 1.1f, side / 2});
    cat = &catNode.addComponent<CharacterController>();
    cat->radius = 0.3f;
    cat->height = 1.0f;
    physics.fixedStep(*scene, 0.02);
  }

  void step() {
    const float dt = 0.02f;
    const float a = static_cast<float>(frame++) * 0.02f;
    cat->move({-4 * std::sin(a) * dt, 0, 4 * std::cos(a) * dt});  // a circle of radius 4
    if (cat->isGrounded() && vy < 0) vy = 0;
    vy -= 9.81f * dt;
    cat->move({0, vy * dt, 0});
    physics.fixedStep(*scene, dt);
  }
};

void BM_StepWithStaticColliders(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.step();
  state.counters["colliders"] = static_cast<double>(w.physics.colliderCount());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepWithStaticColliders)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_RaycastsAgainstStaticColliders(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  int hits = 0;
  for (auto _ : state) {
    // Half look down from above, half run along the ground through the crates.
    const glm::vec3 from(next() * w.side, 0.5f, next() * w.side);
    const bool down = (seed & 1u) != 0;
    const glm::vec3 origin = down ? from + glm::vec3(0, 10, 0) : from;
    const glm::vec3 dir = down ? glm::vec3(0, -1, 0) : glm::vec3(next() - 0.5f, 0, next() - 0.5f);
    auto hit = w.physics.raycast(origin, dir, 50.0f);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastsAgainstStaticColliders)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace pounce

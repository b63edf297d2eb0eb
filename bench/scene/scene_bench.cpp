// Loading a generated house of about 500 nodes: a first load (templates read and parsed), a
// reload (templates cached, as on every level start), the parse alone, and a check.
#include "engine/core/reflect.h"
#include "engine/core/services.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pounce {
namespace {

// One field of each kind the loader has to fill: number, vector, text, a reference to a node and a
// reference to a component on a node.
struct Walker : Component {
  POUNCE_COMPONENT(Walker)
  float speed = 0.0f;
  glm::vec3 home{0.0f};
  std::string label;
  Ref<Node> target;
  Ref<Walker> buddy;
  // The names given here are the keys used in the JSON below, so renaming one means changing the
  // generated text as well.
  static void reflect(Reflector<Walker>& r) {
    r.field("speed", &Walker::speed).field("home", &Walker::home).field("label", &Walker::label);
    r.field("target", &Walker::target).field("buddy", &Walker::buddy);
  }
};

// 20 rooms of 25 nodes each (4 plain nodes, 4 copies of a 5-node template), under one root.
struct House {
  std::filesystem::path dir;
  std::filesystem::path scene;
  ComponentRegistry registry;

  House() {
    // The process id keeps runs at the same time from sharing, and deleting, one folder.
    dir = std::filesystem::temp_directory_path() /
          ("pounce-scene-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets/templates");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(dir / "assets/templates/item.json") << R"({ "name": "Item", "tag": "Cash",
      "components": [ { "type": "Walker", "speed": 1, "target": "Part3", "label": "item" } ],
      "children": [ { "name": "Part0" }, { "name": "Part1", "position": [0, 1, 0] },
                    { "name": "Part2", "components": [ { "type": "Walker", "buddy": ".." } ] },
                    { "name": "Part3", "rotation": [0, 90, 0] } ] })";
    std::string rooms;
    for (int r = 0; r < 20; ++r) {
      std::string children;
      for (int i = 0; i < 4; ++i) {
        // Doubled braces come out as single ones; {0} is the item and {1} the room. With i = 2 and
        // r = 3 this gives Thing2 at [2, 0, 3], aimed at /House/Room3/Thing0, with buddy ../Item2,
        // a node that appears only later in the file.
        children += fmt::format(R"({{ "name": "Thing{0}", "position": [{0}, 0, {1}], "components": [
            {{ "type": "Walker", "speed": {0}, "home": [1, 2, 3], "target": "/House/Room{1}/Thing0",
               "buddy": "../Item{0}" }} ] }},
          {{ "template": "templates/item.json", "name": "Item{0}", "position": [{0}, 0, 0],
            "overrides": {{ "Part1": {{ "active": false }}, "": {{ "components": {{ "Walker": {{ "speed": 2 }} }} }} }} }},
)",
                                i, r);
      }
      // JSON allows no comma after the last element. The rooms avoid this by putting the separator
      // in front of every room but the first.
      children.resize(children.size() - 2);  // the last ",\n"
      rooms += fmt::format(R"({}{{ "name": "Room{}", "children": [ {} ] }})", r ? ",\n" : "", r,
                           children);
    }
    scene = dir / "house.json";
    std::ofstream(scene) << R"({ "nodes": [ { "name": "House", "children": [)" << rooms
                         << "] } ] }";
    // Must come before any load or check, as both files name Walker as a component type.
    registry.add<Walker>();
  }
  ~House() { std::filesystem::remove_all(dir); }
};

// Built at the first call and shared by the benchmarks here; the static's destructor removes the
// folder when the program exits normally.
House& house() {
  static House h;
  return h;
}

// Counts the node itself too, so the generated house gives 1 + 20 * 25 = 501.
std::size_t countNodes(const Node& n) {
  std::size_t count = 1;
  for (const auto& c : n.children()) count += countNodes(*c);
  return count;
}

// A failure only marks the benchmark as failed; control still returns to the caller.
void loadOrDie(benchmark::State& state, Scene& scene, AssetLibrary& assets) {
  const LoadReport report = loadScene(house().scene, scene, house().registry, assets);
  if (!report.ok()) state.SkipWithError(report.text().c_str());
}

void BM_LoadScene(benchmark::State& state) {
  Services services;
  for (auto _ : state) {
    // A new library for each pass forces the template to be read again. The scene, declared later,
    // is destroyed before it.
    AssetLibrary assets;
    assets.setRoot(house().dir / "assets");
    Scene scene(services);
    loadOrDie(state, scene, assets);
  }
  // One more load outside the timed loop, just to have a scene whose nodes can be counted.
  Scene scene(services);
  AssetLibrary assets;
  assets.setRoot(house().dir / "assets");
  loadOrDie(state, scene, assets);
  state.counters["nodes"] = static_cast<double>(countNodes(*scene.roots().front()));
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

void BM_ReloadScene(benchmark::State& state) {
  Services services;
  AssetLibrary assets;
  assets.setRoot(house().dir / "assets");
  auto scene = std::make_unique<Scene>(services);
  // This untimed load fills the library, so the passes below find the template cached.
  loadOrDie(state, *scene, assets);
  for (auto _ : state) {
    // The new scene is constructed before the assignment destroys the old one, so both exist for a
    // moment.
    scene =
        std::make_unique<Scene>(services);  // the old scene is destroyed whole, as a reload does
    loadOrDie(state, *scene, assets);
    scene->wake();
  }
}
BENCHMARK(BM_ReloadScene)->Unit(benchmark::kMillisecond);

// The file is read into memory once, which keeps disk access out of the timed parse.
void BM_ParseSceneFile(benchmark::State& state) {
  std::ifstream in(house().scene);
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  for (auto _ : state) {
    std::vector<SceneProblem> problems;
    benchmark::DoNotOptimize(JsonDocument::parse("house.json", content, problems));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_ParseSceneFile)->Unit(benchmark::kMicrosecond);

// Builds no Scene, and one library serves all passes, so whatever it caches in the first is there
// for the rest.
void BM_CheckScene(benchmark::State& state) {
  AssetLibrary assets;
  assets.setRoot(house().dir / "assets");
  for (auto _ : state) {
    const LoadReport report = checkScene(house().scene, house().registry, assets);
    if (!report.ok()) state.SkipWithError(report.text().c_str());
  }
}
BENCHMARK(BM_CheckScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pounce

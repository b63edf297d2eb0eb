// Scene-file tests: a temporary assets folder to write files into, a registry of small test
// components, and a headless scene to load into.
#pragma once

#include "engine/core/reflect.h"
#include "engine/core/services.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pounce::testing {

/// A record field: assigned from a JSON object.
struct Gauge {
  static constexpr std::string_view TypeName = "Gauge";
  float level = 0.0f;
  std::string label;
  static void reflect(Reflector<Gauge>& r) {
    r.field("level", &Gauge::level).field("label", &Gauge::label);
  }
};

/// A test asset: the text of a file under the assets folder.
struct Note {
  static constexpr const char* AssetKind = "a note";
  std::string text;
};

/// Carries a field of every kind a scene can set, and remembers what it saw when it woke.
struct Mover : Component {
  POUNCE_COMPONENT(Mover)
  float speed = 0.0f;
  int lives = 0;
  std::string label;
  glm::vec3 home{0.0f};
  glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<float> steps;
  Gauge gauge;
  Ref<Node> target;
  Ref<Mover> buddy;
  std::shared_ptr<Note> note;
  std::shared_ptr<const Prefab> spawn;

  bool woke = false;
  float speedAtWake = -1.0f;
  bool targetAtWake = false;

  static void reflect(Reflector<Mover>& r) {
    r.field("speed", &Mover::speed).range(0, 10);
    r.field("lives", &Mover::lives).field("label", &Mover::label).field("home", &Mover::home);
    r.field("facing", &Mover::facing).field("steps", &Mover::steps).field("gauge", &Mover::gauge);
    r.field("target", &Mover::target).field("buddy", &Mover::buddy).field("note", &Mover::note);
    r.field("spawn", &Mover::spawn);
  }
  void awake() override {
    woke = true;
    speedAtWake = speed;
    targetAtWake = static_cast<bool>(target);
    ++wakes;
  }
  static inline int wakes = 0;  ///< every Mover that woke, across scenes (reset by the fixture)
};

struct Marker : Component {
  POUNCE_COMPONENT(Marker)
  static void reflect(Reflector<Marker>&) {}
};

struct SceneFileTest : ::testing::Test {
  std::filesystem::path dir;
  ComponentRegistry registry;
  AssetLibrary assets;
  int noteLoads = 0;
  Services services;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(services);

  void SetUp() override {
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("pounce-scene-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets");
    registry.add<Mover>().add<Marker>();
    assets.setRoot(dir / "assets");
    assets.addLoader<Note>(
        [this](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Note> {
          ++noteLoads;
          std::ifstream in(file);
          auto note = std::make_shared<Note>();
          if (!std::getline(in, note->text)) {
            error = "an empty note";
            return nullptr;
          }
          return note;
        });
    Mover::wakes = 0;
  }
  void TearDown() override {
    scene.reset();
    std::filesystem::remove_all(dir);
  }

  /// Writes a file under the test folder ("assets/..." for asset files) and returns its path.
  std::filesystem::path write(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = dir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  LoadReport load(const std::string& relative) {
    return loadScene(dir / relative, *scene, registry, assets);
  }
  /// The report's lines with the test folder's path taken out, for comparing.
  std::vector<std::string> lines(const LoadReport& report) const {
    std::vector<std::string> out;
    const std::string prefix = dir.string() + "/";
    for (const SceneProblem& p : report.problems) {
      std::string m = p.message();
      for (std::size_t at; (at = m.find(prefix)) != std::string::npos;) m.erase(at, prefix.size());
      out.push_back(m);
    }
    return out;
  }
  template <class T = Mover>
  T& component(std::string_view path) const {
    Node* n = scene->find(path);
    if (!n) throw std::runtime_error("no node " + std::string(path));
    T* c = n->getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }
};

}  // namespace pounce::testing

/*
 * Builds a scene of six characters and steps its frames until an animator reaches a named state.
 * The constructor hands the world a callback that writes the scene text to a file and loads it
 * through the registry and the assets, so both are filled before world.load() is called. The
 * lookups throw on a missing node or Animator, which stops the test there, while a wait that runs
 * out records a failure and lets the test go on.
 */
#include "house/character_world.h"

#include "engine/app/engine_components.h"
#include "engine/scene/scene.h"
#include "game_components.h"

#include <fstream>

namespace pounce::testing {
namespace {

constexpr const char* kScene = R"({"nodes": [
  {"template": "templates/cat.json", "position": [0, 0, 0]},
  {"template": "templates/characters/owner.json", "position": [3, 0, 0]},
  {"template": "templates/characters/owner_sleeping.json", "name": "Sleeper", "position": [6, 0, 0]},
  {"template": "templates/characters/person.json", "position": [9, 0, 0]},
  {"template": "templates/characters/dog.json", "position": [12, 0, 0]},
  {"template": "templates/characters/mouse.json", "position": [15, 0, 0]}
]})";

}  // namespace

CharacterWorld::CharacterWorld()
    : world([this](Scene& scene) {
        const std::filesystem::path file = world.dataDir() / "characters.json";
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before loadScene opens the file.
        std::ofstream(file) << kScene;
        const LoadReport report = loadScene(file, scene, registry, assets);
        ASSERT_TRUE(report.ok()) << report.text();
      }) {
  registerEngineComponents(registry, assets);
  registerGameComponents(registry);
  assets.setRoot(std::filesystem::path(POUNCE_BINARY_DIR) / "assets");
  world.load();
}

Node& CharacterWorld::node(const std::string& path) {
  Node* n = world.scene().find(path);
  if (!n) throw std::runtime_error("no node " + path);
  return *n;
}

Animator& CharacterWorld::animator(const std::string& path) {
  Animator* a = node(path).getComponent<Animator>();
  if (!a) throw std::runtime_error("no Animator on " + path);
  return *a;
}

// The state is checked before the first frame, so an animator already there gives 0.0 and success
// is any value from 0 up.
double CharacterWorld::until(const std::string& path, std::string_view name, double limit) {
  Animator& a = animator(path);
  for (double t = 0.0; t <= limit; t += GameWorld::kFrame) {
    if (a.currentStateName() == name && !a.isInTransition()) return t;
    world.frames(1);
  }
  ADD_FAILURE() << path << " never reached \"" << name << "\" within " << limit << " s; it is in \""
                << a.currentStateName() << "\"";
  return -1.0;
}

}  // namespace pounce::testing

// The bundled house over the real engine services, in a scratch data folder of its own: what the
// benchmarks of whole loads and frames start from. Headless unless a window is given.
#pragma once

#include "engine/app/engine_components.h"
#include "engine/app/engine_services.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game_components.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace pounce::bench {

class HouseSession {
 public:
  /// Loads the house, showing the level at `levelIndex` (0: the first) behind the menu. When it
  /// cannot (no GL for a window, a house that does not load), says why in `failure` and leaves
  /// `engine` empty; without `failure` it aborts, since a benchmark of nothing would mislead.
  explicit HouseSession(int levelIndex = 0, EngineSetup setup = {},
                        std::string* failure = nullptr) {
    static std::atomic<int> sessions{0};
    data_ = std::filesystem::temp_directory_path() /
            ("pounce-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions));
    log::setConsole(false);
    std::filesystem::create_directories(data_);
    registerEngineComponents(registry, assets);
    registerGameComponents(registry);
    assets.setRoot(POUNCE_BUILD_ASSETS);
    setup.dataDir = data_;
    std::string error;
    engine = EngineServices::create(loop, setup, error);
    if (engine) {
      engine->store().setInt("CurrentLevel", levelIndex);
      if (!loop.load(0)) {
        error = "the house does not load";
        engine.reset();
      }
    }
    if (engine) return;
    if (!failure) std::abort();
    *failure = error;
  }
  ~HouseSession() {
    if (engine) loop.unload();
    engine.reset();
    std::filesystem::remove_all(data_);
  }
  HouseSession(const HouseSession&) = delete;
  HouseSession& operator=(const HouseSession&) = delete;

  ComponentRegistry registry;
  AssetLibrary assets;
  const std::filesystem::path file = std::filesystem::path(POUNCE_BUILD_ASSETS) / "house.json";
  FrameLoop loop{
      [this](Scene& scene, int) { return loadScene(file, scene, registry, assets).ok(); }};
  std::unique_ptr<EngineServices> engine;

 private:
  std::filesystem::path data_;
};

}  // namespace pounce::bench

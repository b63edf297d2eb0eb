// GameWorld: a headless run of the real engine services (settings in a temp folder, loopback
// audio, tweens, animators, interface) over a scene built in code, with the event stream kept
// for the test to read.
#pragma once

#include "engine/app/engine_services.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "support/temp_folder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pounce::testing {

class GameWorld {
 public:
  using Builder = std::function<void(Scene&)>;

  /// `build` makes the scene; it runs again on every reload.
  explicit GameWorld(Builder build, std::filesystem::path dataDir = {});
  ~GameWorld();

  /// Builds and wakes the scene (the first load).
  void load();
  void frames(int n = 1);
  void seconds(double s);
  [[nodiscard]] Scene& scene() { return *loop_.scene(); }
  [[nodiscard]] Services& services() { return loop_.services(); }
  [[nodiscard]] EngineServices& engine() { return *engine_; }
  [[nodiscard]] SettingsStore& store() { return engine_->store(); }
  [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }

  /// Every event of the given type so far (e.g. "sound", "analytics", "log").
  [[nodiscard]] std::vector<nlohmann::ordered_json> events(std::string_view type) const;
  [[nodiscard]] std::vector<std::string> warnings() const;
  void clearEvents() { events_.clear(); }

  static constexpr double kFrame = 1.0 / 60.0;

 private:
  TempFolder temp_;
  std::filesystem::path dataDir_;
  Builder build_;
  FrameLoop loop_;
  std::unique_ptr<EngineServices> engine_;
  std::vector<nlohmann::ordered_json> events_;
};

}  // namespace pounce::testing

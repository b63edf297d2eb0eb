/*
 * Sets up the engine around a scene builder and records its events, log lines included, in one
 * list that events() and warnings() filter. Construction only prepares the services; the scene
 * exists after load(), which must come before any frames.
 */
#include "support/game_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {

GameWorld::GameWorld(Builder build, std::filesystem::path dataDir)
    : dataDir_(dataDir.empty() ? temp_.path() : std::move(dataDir)),
      build_(std::move(build)),
      loop_([this](Scene& scene, int) {
        build_(scene);
        return true;
      }) {
  // Observing starts before the engine is created, so events emitted during its start-up are kept
  // too.
  loop_.services().events.addObserver(
      [this](const nlohmann::ordered_json& e) { events_.push_back(e); });
  log::setConsole(false);
  log::setListener([this](log::Level level, std::string_view text) {
    loop_.services().events.emit(
        {{"type", "log"}, {"level", log::levelName(level)}, {"text", text}});
  });
  EngineSetup setup;
  setup.dataDir = dataDir_;
  std::string error;
  engine_ = EngineServices::create(loop_, setup, error);
  // ASSERT macros return from the function and cannot be used in a constructor.
  if (!engine_) ADD_FAILURE() << error;
}

GameWorld::~GameWorld() {
  // The scene goes before the services it runs on, and the log listener is removed because it
  // captures this.
  loop_.unload();
  engine_.reset();
  log::setListener({});
  log::setConsole(true);
}

void GameWorld::load() {
  ASSERT_TRUE(loop_.load(0));
}

void GameWorld::frames(int n) {
  for (int i = 0; i < n; ++i) loop_.frame(kFrame);
}

void GameWorld::seconds(double s) {
  // Rounds to the nearest whole frame.
  frames(static_cast<int>(s / kFrame + 0.5));
}

std::vector<nlohmann::ordered_json> GameWorld::events(std::string_view type) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& e : events_) {
    if (e.value("type", "") == type) out.push_back(e);
  }
  return out;
}

std::vector<std::string> GameWorld::warnings() const {
  std::vector<std::string> out;
  for (const auto& e : events_) {
    if (e.value("type", "") == "log" && e.value("level", "") == "warning")
      out.push_back(e.value("text", ""));
  }
  return out;
}

}  // namespace pounce::testing

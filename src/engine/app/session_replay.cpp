// The session's replays: reading one to play back, and recording the play into one.
#include "engine/app/session.h"

#include "engine/core/log.h"

#include <ctime>

namespace pounce {
namespace {

std::string utcText(Clock::Instant instant) {
  const std::time_t t = std::chrono::system_clock::to_time_t(instant);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

ScriptHooks Session::scriptHooks() {
  ScriptHooks hooks;
  hooks.quit = [this] { quitRequested_ = true; };
  hooks.press = [this](Scene& scene, const std::string& path) {
    return engine_->ui().press(scene, path);
  };
  hooks.screenSize = [this] { return engine_->screen().size(); };
  hooks.screenPointOf = [this](Scene& scene, const std::string& path) {
    return screenPointOf(scene, path);
  };
  hooks.ran = [this](const ScriptAction& action) {
    if (recorder_) recorder_->noteAction(action);
  };
  return hooks;
}

bool Session::readReplayFile(std::optional<Replay>& replay, std::string& error) {
  if (options_.replay.empty()) return true;
  ReplayRead read = readReplay(options_.replay);
  if (!read.replay) {
    error = read.error;
    return false;
  }
  options_.seed = read.replay->seed;
  options_.clock = read.replay->clock;
  options_.level = read.replay->level;
  options_.scene = read.replay->scene;
  options_.width = read.replay->size.x;
  options_.height = read.replay->size.y;
  replay = std::move(read.replay);
  return true;
}

bool Session::startRecording(std::string& error) {
  Replay header;
  header.seed = options_.seed;
  // A run on the real clock is played back from the second it started at.
  header.clock =
      options_.clock.empty() ? utcText(std::chrono::system_clock::now()) : options_.clock;
  // As --level gave it, or the saved progress of a window's player (a fresh folder has none).
  const int level = engine_->store().getInt(game_.levelIndexKey, 0) + 1;
  if (options_.level || level > 1) header.level = level;
  header.scene = options_.scene;
  header.size = glm::ivec2(engine_->screen().size());
  if (!replayOut_.open(options_.record, header, error)) return false;
  recorder_ = std::make_unique<ReplayRecorder>(loop_->services(), replayOut_);
  loop_->addSystem(*recorder_);
  return true;
}

bool Session::finishRecording() {
  if (!replayOut_.isOpen()) return true;
  std::string error;
  if (replayOut_.finish(error)) return true;
  log::error(error);
  return false;
}

}  // namespace pounce

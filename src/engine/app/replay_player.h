// ReplayPlayer: plays a replay's frames back (see replay_file.h): each frame's time step, the
// input it saw, and the scripted actions that ran in it.
#pragma once

#include "engine/app/replay_file.h"
#include "engine/app/script_player.h"

#include <functional>
#include <memory>

namespace pounce {

class Input;

struct ReplayHooks {
  /// The window lost (false) or regained (true) the focus.
  std::function<void(bool focused)> focus;
  /// The screen changed size.
  std::function<void(glm::ivec2 size)> size;
};

class ReplayPlayer {
 public:
  /// Fails with `error` ("file:line: ...") when an action of the replay does not read as one.
  static std::unique_ptr<ReplayPlayer> create(Replay replay, ReplayHooks hooks,
                                              ScriptHooks scriptHooks, std::string& error);

  [[nodiscard]] bool finished() const noexcept { return next_ >= replay_.frames.size(); }
  [[nodiscard]] long long frameCount() const noexcept {
    return static_cast<long long>(replay_.frames.size());
  }
  /// Sets the input as the next frame saw it and returns the frame's time step.
  double beginFrame(Input& input);
  /// Runs the frame's scripted actions (phase 1, after beginFrame()).
  void runActions(Scene& scene, Input& input);
  [[nodiscard]] int failures() const noexcept { return actions_->failures(); }

 private:
  ReplayPlayer(Replay replay, ReplayHooks hooks) : replay_(std::move(replay)), hooks_(hooks) {}

  Replay replay_;
  ReplayHooks hooks_;
  std::unique_ptr<ScriptPlayer> actions_;  // due at their frame's number
  std::size_t next_ = 0;
};

}  // namespace pounce

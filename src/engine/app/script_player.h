// ScriptPlayer: feeds a scripted input timeline into the frame, action by action, as game
// time reaches each one. What needs the interface or a camera goes through the hooks.
#pragma once

#include "engine/app/input_script.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>

namespace pounce {

class Scene;
class Input;

struct ScriptHooks {
  /// Clicks the button on that node; returns an error text, empty on success.
  std::function<std::string(Scene&, const std::string& path)> press;
  /// Where that node appears on screen, in pixels from the lower-left; empty if it does not.
  std::function<std::optional<glm::vec2>(Scene&, const std::string& path)> screenPointOf;
  /// The screen's size in pixels.
  std::function<glm::vec2()> screenSize;
  /// The script asked to quit.
  std::function<void()> quit;
  /// Hears every action as it runs (a recording of the play); may be empty.
  std::function<void(const ScriptAction&)> ran;
};

class ScriptPlayer {
 public:
  ScriptPlayer(InputScript script, ScriptHooks hooks);
  /// Applies every action due at game time `now` to the input state and the scene.
  void apply(Scene& scene, Input& input, double now);
  [[nodiscard]] bool finished() const noexcept {
    return next_ >= script_.actions.size() && !releasePending_;
  }
  /// Actions that could not be carried out (each logged as an error naming file and line).
  [[nodiscard]] int failures() const noexcept { return failures_; }

 private:
  void run(const ScriptAction& a, Scene& scene, Input& input);
  void call(const ScriptAction& a, Scene& scene);
  void fail(const ScriptAction& a, const std::string& what);
  [[nodiscard]] glm::vec2 toPixels(float x, float y) const;

  InputScript script_;
  ScriptHooks hooks_;
  std::size_t next_ = 0;
  bool releasePending_ = false;
  int failures_ = 0;
};

}  // namespace pounce

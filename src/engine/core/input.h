// Input: the state the frame's platform events leave behind, read by components during the frame.
// Screen points are pixels with the origin at the lower-left corner.
//
// Edges (the pointer going down or up, a key going down) are latched for two readers: the frame
// and the fixed step. Each sees every edge once, however short the press and whatever the frame
// rate: an edge stays until the next frame has run and until the next fixed step has run, even
// when a frame runs no fixed step or several. Inside a fixed step the readers below answer for
// the fixed step.
#pragma once

#include "engine/core/input_latch.h"

#include <glm/vec2.hpp>

#include <functional>
#include <set>
#include <string>

namespace pounce {

/// One call of Input's writers, as a recording of the play hears it.
struct InputWrite {
  enum class Kind { Press, Move, Release, Stick, KeyDown, KeyUp };
  Kind kind = Kind::Press;
  glm::vec2 value{0.0f};  ///< Press and Move: the point; Stick: the axes
  std::string key;        ///< KeyDown, KeyUp
};

/// Held in Input, beside the keyboard's key names, while a key bound to pausing (Escape unless
/// remapped) or a gamepad's Start button is down.
inline constexpr const char* kPauseAction = "pause action";

class Input {
 public:
  // Primary pointer: the first touch, or the left mouse button.
  /// Went down since this reader's last turn.
  [[nodiscard]] bool pointerDown() const noexcept { return edges() && edges()->down; }
  /// Is down (also on the down turn); on a turn that saw it go down and up, false.
  [[nodiscard]] bool pointerHeld() const noexcept { return edges() ? edges()->held : held_; }
  /// Went up since this reader's last turn.
  [[nodiscard]] bool pointerUp() const noexcept { return edges() && edges()->up; }
  [[nodiscard]] glm::vec2 pointerPosition() const noexcept {
    return edges() ? edges()->position : position_;
  }

  /// Joystick axes from the keyboard, a gamepad stick or a script, each in -1..1.
  [[nodiscard]] glm::vec2 stick() const noexcept { return stick_; }
  [[nodiscard]] bool keyHeld(const std::string& key) const { return keys_.count(key) > 0; }
  /// The key went down since this reader's last turn.
  [[nodiscard]] bool keyPressed(const std::string& key) const {
    return edges() && edges()->pressed.count(key) > 0;
  }

  // The frame loop's turns.
  /// The previous frame has seen its edges: they are dropped for the frame (the fixed step keeps
  /// them until it has run). Called before this frame's events are written.
  void beginFrame() { frame_.turnDone(); }
  /// From here to endFixedStep() the readers answer for the fixed step.
  void beginFixedStep() noexcept { inFixedStep_ = true; }
  void endFixedStep() {
    fixed_.turnDone();
    inFixedStep_ = false;
  }

  // Writers: the platform (window events) or the scripted-input player, at the frame's start.
  void press(glm::vec2 at);
  void moveTo(glm::vec2 at);
  void release();
  void setStick(glm::vec2 axes);
  void setKey(const std::string& key, bool held);
  /// Hears every writer's call before it acts (one listener: the replay recorder); empty: none.
  void setWriteListener(std::function<void(const InputWrite&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  [[nodiscard]] const InputEdges* edges() const noexcept {
    return inFixedStep_ ? fixed_.front() : frame_.front();
  }

  bool held_ = false;
  glm::vec2 position_{0.0f};
  glm::vec2 stick_{0.0f};
  std::set<std::string> keys_;
  InputLatch frame_;
  InputLatch fixed_;
  bool inFixedStep_ = false;
  std::function<void(const InputWrite&)> listener_;
};

}  // namespace pounce

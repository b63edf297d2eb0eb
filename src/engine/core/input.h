// Input: the state the frame's platform events leave behind, read by components during the frame.
// Screen points are pixels with the origin at the lower-left corner.
#pragma once

#include <glm/vec2.hpp>

#include <set>
#include <string>

namespace pounce {

/// Held in Input, beside the keyboard's key names, while a key bound to pausing (Escape unless
/// remapped) or a gamepad's Start button is down.
inline constexpr const char* kPauseAction = "pause action";

class Input {
 public:
  // Primary pointer: the first touch, or the left mouse button.
  [[nodiscard]] bool pointerDown() const noexcept { return down_; }  ///< went down this frame
  [[nodiscard]] bool pointerHeld() const noexcept {
    return held_;
  }  ///< is down (also on the down frame)
  [[nodiscard]] bool pointerUp() const noexcept { return up_; }  ///< went up this frame
  [[nodiscard]] glm::vec2 pointerPosition() const noexcept { return position_; }

  /// Joystick axes from the keyboard, a gamepad stick or a script, each in -1..1.
  [[nodiscard]] glm::vec2 stick() const noexcept { return stick_; }
  [[nodiscard]] bool keyHeld(const std::string& key) const { return keys_.count(key) > 0; }
  /// The key went down this frame.
  [[nodiscard]] bool keyPressed(const std::string& key) const { return pressed_.count(key) > 0; }

  // Writers: the platform (window events) or the scripted-input player, at the frame's start.
  /// Clears this frame's down and up edges; held state and position stay.
  void beginFrame() noexcept {
    down_ = false;
    up_ = false;
    pressed_.clear();
  }
  void press(glm::vec2 at) noexcept {
    position_ = at;
    if (!held_) down_ = true;
    held_ = true;
  }
  void moveTo(glm::vec2 at) noexcept { position_ = at; }
  void release() noexcept {
    if (held_) up_ = true;
    held_ = false;
  }
  void setStick(glm::vec2 axes) noexcept { stick_ = axes; }
  void setKey(const std::string& key, bool held) {
    if (held) {
      if (keys_.insert(key).second) pressed_.insert(key);
    } else {
      keys_.erase(key);
    }
  }

 private:
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  glm::vec2 position_{0.0f};
  glm::vec2 stick_{0.0f};
  std::set<std::string> keys_;
  std::set<std::string> pressed_;
};

}  // namespace pounce

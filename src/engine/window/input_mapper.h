// InputMapper: turns SDL's mouse, touch and keyboard events into the core Input state.
//
// - Primary pointer: the left mouse button, or the first finger down (later fingers are
//   ignored until it lifts). SDL's window points (top-left origin) become drawable pixels
//   with the origin at the lower-left. Mouse events that SDL makes from touches are skipped.
// - Keys: Input::keyHeld uses SDL's key names in lower case ("w", "left", "space", "f11").
// - Stick: WASD and the arrow keys (or the keys the bindings name) give axes of -1, 0 or 1
//   (diagonals normalised); together
//   with a gamepad's left stick (setGamepadStick) the larger of the two wins on each axis. The
//   stick is written only when this mapping's value changes, so a scripted stick stays put
//   while nobody touches the keyboard or the gamepad.
#pragma once

#include "engine/core/input.h"
#include "engine/window/key_bindings.h"

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include <optional>
#include <set>

namespace pounce {

class InputMapper {
 public:
  /// The window's size in SDL points and its drawable size in pixels (they differ on HiDPI).
  void setSurface(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) noexcept;
  [[nodiscard]] glm::vec2 drawableSize() const noexcept { return glm::vec2(drawable_); }

  /// Applies one event; returns true when it was an input event it used.
  bool apply(const SDL_Event& event, Input& input);
  /// The gamepad's left stick, axes in -1..1, y up.
  void setGamepadStick(glm::vec2 axes) noexcept { gamepad_ = axes; }
  /// Writes the stick if the keyboard and gamepad value changed since the last write.
  void updateStick(Input& input);

  /// The keyboard's part of the stick.
  [[nodiscard]] glm::vec2 keyboardStick() const;
  /// Which keys steer and pause (the defaults until set).
  void setBindings(KeyBindings bindings) { bindings_ = std::move(bindings); }
  /// A key bound to pausing is down.
  [[nodiscard]] bool pauseHeld() const { return anyHeld(bindings_.pause); }
  /// Window points (top-left origin) to drawable pixels (lower-left origin).
  [[nodiscard]] glm::vec2 toPixels(float x, float y) const noexcept;

 private:
  void key(SDL_Keycode code, bool down, Input& input);
  [[nodiscard]] bool anyHeld(const std::vector<SDL_Keycode>& keys) const;

  glm::ivec2 window_{1, 1};
  glm::ivec2 drawable_{1, 1};
  std::optional<SDL_FingerID> finger_;
  bool mouseHeld_ = false;
  KeyBindings bindings_;
  std::set<SDL_Keycode> held_;
  glm::vec2 gamepad_{0.0f};
  glm::vec2 written_{0.0f};
};

}  // namespace pounce

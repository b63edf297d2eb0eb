/*
 * Translates SDL mouse, touch and key events into calls on Input, giving positions in drawable
 * pixels with y up. Mouse and touch share one pointer: mouseHeld_ and finger_ record who owns it,
 * and the other is turned away until it is let go. Key events maintain held_, from which
 * updateStick() derives a direction and merges it with gamepad_. apply() returns whether it used
 * the event.
 */
#include "engine/window/input_mapper.h"

#include <SDL_keyboard.h>
#include <SDL_touch.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace pounce {
namespace {

std::string keyName(SDL_Keycode code) {
  std::string name = SDL_GetKeyName(code);
  // The lambda takes unsigned char because tolower is undefined for negative char values, which
  // non-ASCII key names can contain.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// The larger magnitude of the two, keeping its sign.
float stronger(float a, float b) {
  return std::fabs(a) >= std::fabs(b) ? a : b;
}

}  // namespace

void InputMapper::setSurface(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) noexcept {
  // Sizes are kept at 1 or more so that toPixels() never divides by zero.
  window_ = glm::max(windowPoints, glm::ivec2(1));
  drawable_ = glm::max(drawablePixels, glm::ivec2(1));
}

glm::vec2 InputMapper::toPixels(float x, float y) const noexcept {
  // With an 800x600 window on a 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200,
  // 1100).
  const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  return {x * scale.x, float(drawable_.y) - y * scale.y};
}

bool InputMapper::apply(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can synthesise mouse events from touches; dropping those keeps one tap from pressing
      // twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_)
        return false;
      mouseHeld_ = true;
      input.press(toPixels(float(e.button.x), float(e.button.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      // Without a press taken here, a button release must not end a finger's press.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
        return false;
      mouseHeld_ = false;
      // Moves first so that the release happens at the final position.
      input.moveTo(toPixels(float(e.button.x), float(e.button.y)));
      input.release();
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return false;
      input.moveTo(toPixels(float(e.motion.x), float(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      if (finger_ || mouseHeld_) return false;
      finger_ = e.tfinger.fingerId;
      // Finger coordinates are fractions of the window with y down, so only the drawable size is
      // needed: y 0.25 on 1000 pixels gives 750.
      input.press({e.tfinger.x * float(drawable_.x), (1.0f - e.tfinger.y) * float(drawable_.y)});
      return true;
    case SDL_FINGERMOTION:
      if (!finger_ || *finger_ != e.tfinger.fingerId) return false;
      input.moveTo({e.tfinger.x * float(drawable_.x), (1.0f - e.tfinger.y) * float(drawable_.y)});
      return true;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != e.tfinger.fingerId) return false;
      finger_.reset();
      input.moveTo({e.tfinger.x * float(drawable_.x), (1.0f - e.tfinger.y) * float(drawable_.y)});
      input.release();
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Repeats count as used but change nothing, as the key is already held.
      if (e.key.repeat) return true;
      key(e.key.keysym.sym, e.type == SDL_KEYDOWN, input);
      return true;
    default:
      return false;
  }
}

void InputMapper::key(SDL_Keycode code, bool down, Input& input) {
  if (down) {
    held_.insert(code);
  } else {
    held_.erase(code);
  }
  input.setKey(keyName(code), down);
  // Pressed here, not from the held keys after the events: a press and release read together
  // still pauses. Released by the window, which also knows the gamepad's Start.
  if (down && anyHeld(bindings_.pause)) input.setKey(kPauseAction, true);
}

bool InputMapper::anyHeld(const std::vector<SDL_Keycode>& keys) const {
  return std::any_of(keys.begin(), keys.end(), [this](SDL_Keycode k) { return held_.count(k); });
}

glm::vec2 InputMapper::keyboardStick() const {
  // Opposite keys cancel to 0.
  glm::vec2 v{float(anyHeld(bindings_.right)) - float(anyHeld(bindings_.left)),
              float(anyHeld(bindings_.up)) - float(anyHeld(bindings_.down))};
  // Diagonals shrink from (1, 1) to about (0.71, 0.71), so they are no longer than a single
  // direction.
  if (v.x != 0.0f && v.y != 0.0f) v = glm::normalize(v);
  return v;
}

void InputMapper::updateStick(Input& input) {
  const glm::vec2 k = keyboardStick();
  // Merged per axis: keys (1, 0) with a pad at (-0.5, 0.8) give (1, 0.8). Ties go to the keyboard.
  const glm::vec2 now{stronger(k.x, gamepad_.x), stronger(k.y, gamepad_.y)};
  // Input is written only on a change, so idle keys and pads do not keep overwriting a stick set
  // elsewhere.
  if (now == written_) return;
  written_ = now;
  input.setStick(now);
}

}  // namespace pounce

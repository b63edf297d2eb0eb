// Gamepads: the game controllers plugged in, opened as they arrive and closed as they leave.
// Their left stick drives the joystick axes; the south face button (A on most pads) taps the
// centre of the screen: the pointer goes down while it is held and up when it is let go.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <glm/vec2.hpp>

#include <vector>

namespace pounce {

class Gamepads {
 public:
  /// Stick travel below this fraction counts as centred; the rest is rescaled to 0..1.
  static constexpr float DeadZone = 0.2f;
  /// The button that taps the screen's centre, and the one that pauses.
  static constexpr SDL_GameControllerButton TapButton = SDL_CONTROLLER_BUTTON_A;
  static constexpr SDL_GameControllerButton PauseButton = SDL_CONTROLLER_BUTTON_START;

  /// Nothing is started yet: see start().
  Gamepads() = default;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads();

  /// Starts SDL's game controller subsystem and opens every controller already present; later
  /// calls do nothing. It costs a start-up time on the main thread, so a window calls it once
  /// its first frame is shown.
  void start();
  [[nodiscard]] bool started() const noexcept { return started_; }
  /// Whether the subsystem came up (false on a machine without joystick support).
  [[nodiscard]] bool available() const noexcept { return available_; }
  /// Opens or closes controllers on SDL's device events; true when the event was one.
  bool apply(const SDL_Event& event);
  [[nodiscard]] std::size_t count() const noexcept { return pads_.size(); }
  [[nodiscard]] const std::vector<SDL_GameController*>& controllers() const noexcept {
    return pads_;
  }

  /// The strongest left stick among the pads, axes in -1..1 with y up, dead zone applied.
  [[nodiscard]] glm::vec2 leftStick() const;
  /// Whether any pad holds its south face button.
  [[nodiscard]] bool tapHeld() const;
  /// Any pad's Start button is down (it pauses, as Escape does).
  [[nodiscard]] bool startHeld() const;

  /// Rumbles every pad: `low`/`high` motor strengths 0..1 for `ms` milliseconds.
  void rumble(float low, float high, int ms);

 private:
  void open(int deviceIndex);
  [[nodiscard]] bool buttonHeld(int button) const;
  bool started_ = false;
  bool available_ = false;
  std::vector<SDL_GameController*> pads_;
};

}  // namespace pounce

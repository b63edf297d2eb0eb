// GamepadRumble: the haptic motor of a window: every request rumbles the gamepads that are
// plugged in, and does nothing when none is (or once the gamepads are gone). In the browser it
// also vibrates the phone, where the browser can (navigator.vibrate).
#pragma once

#include "engine/platform/haptics.h"
#include "engine/window/gamepads.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace pounce {

class GamepadRumble : public HapticMotor {
 public:
  static constexpr int TickMs = 30;      ///< a tick: a short, light pulse
  static constexpr int DefaultMs = 400;  ///< the usual vibration

  explicit GamepadRumble(std::weak_ptr<Gamepads> pads) : pads_(std::move(pads)) {}

  void initialise() override {}
  void tick() override { rumble(0.25f, 0.5f, TickMs); }
  void vibrateDefault() override { rumble(0.7f, 0.7f, DefaultMs); }
  void vibrate(int ms) override { rumble(0.7f, 0.7f, ms); }

 private:
  void rumble(float low, float high, int ms) {
#ifdef __EMSCRIPTEN__
    emscripten_vibrate(ms);
#endif
    if (auto pads = pads_.lock()) pads->rumble(low, high, ms);
  }
  std::weak_ptr<Gamepads> pads_;
};

}  // namespace pounce

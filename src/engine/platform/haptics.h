// Haptics: the vibration service. Every request is reported to the event stream and forwarded to
// a motor; the default motor does nothing (headless runs, desktops without a gamepad).
#pragma once

#include "engine/core/events.h"

#include <memory>

namespace pounce {

/// The device that vibrates: a phone's motor, a gamepad's rumble.
class HapticMotor {
 public:
  virtual ~HapticMotor() = default;
  virtual void initialise() = 0;
  /// A very short, light pulse.
  virtual void tick() = 0;
  /// The device's usual vibration.
  virtual void vibrateDefault() = 0;
  /// Vibrates for `ms` milliseconds.
  virtual void vibrate(int ms) = 0;
};

class Haptics {
 public:
  /// `events` must outlive the service. Starts with the motor that does nothing.
  explicit Haptics(EventStream& events);

  /// Replaces the motor; null restores the one that does nothing.
  void setMotor(std::unique_ptr<HapticMotor> motor);

  /// Prepares the motor; called when the game manager wakes, so once per scene load. No event.
  void initialise();
  /// Reports {"type":"haptic","kind":"tick"}.
  void tick();
  /// Reports {"type":"haptic","kind":"default"}.
  void vibrateDefault();
  /// Reports {"type":"haptic","kind":"ms","ms":ms}; a negative duration reaches the motor as 0.
  void vibrate(int ms);

 private:
  EventStream& events_;
  std::unique_ptr<HapticMotor> motor_;
};

}  // namespace pounce

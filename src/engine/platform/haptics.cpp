/*
 * Reports each vibration request to the event stream before passing it to the motor, so the event
 * appears even with the silent one.
 */
#include "engine/platform/haptics.h"

#include <algorithm>

namespace pounce {
namespace {

class SilentMotor final : public HapticMotor {
 public:
  void initialise() override {}
  void tick() override {}
  void vibrateDefault() override {}
  void vibrate(int) override {}
};

}  // namespace

Haptics::Haptics(EventStream& events) : events_(events), motor_(std::make_unique<SilentMotor>()) {}

void Haptics::setMotor(std::unique_ptr<HapticMotor> motor) {
  // `motor_` is never null, so the other methods call it unchecked. A new motor is not initialised
  // here.
  motor_ = motor ? std::move(motor) : std::make_unique<SilentMotor>();
}

void Haptics::initialise() {
  motor_->initialise();
}

void Haptics::tick() {
  events_.emit({{"type", "haptic"}, {"kind", "tick"}});
  motor_->tick();
}

void Haptics::vibrateDefault() {
  events_.emit({{"type", "haptic"}, {"kind", "default"}});
  motor_->vibrateDefault();
}

void Haptics::vibrate(int ms) {
  // The event keeps the requested value: -5 is reported as -5.
  events_.emit({{"type", "haptic"}, {"kind", "ms"}, {"ms", ms}});
  motor_->vibrate(std::max(ms, 0));
}

}  // namespace pounce

// SwerveInputSystem: turns the primary pointer's horizontal movement into a per-frame drag
// amount in screen pixels, for the sideways steering of the dog chase.
#pragma once

#include "engine/core/reflect.h"

class SwerveInputSystem : public pounce::Component {
  POUNCE_COMPONENT(SwerveInputSystem)

 public:
  static void reflect(pounce::Reflector<SwerveInputSystem>& r);

  /// Pointer x change in pixels since the previous frame of the drag; 0 once it is released.
  [[nodiscard]] float MoveFactorX() const noexcept { return _moveFactorX; }

  void update() override;

 private:
  float _lastFrameFingerPositionX = 0.0f;
  float _moveFactorX = 0.0f;
};

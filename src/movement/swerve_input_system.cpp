#include "movement/swerve_input_system.h"

#include "engine/core/registry.h"
#include "engine/core/services.h"

namespace {
const pounce::ComponentRegistration<SwerveInputSystem> swerveInputSystemRegistration;
}  // namespace

void SwerveInputSystem::reflect(pounce::Reflector<SwerveInputSystem>& /*r*/) {}

void SwerveInputSystem::update() {
  const pounce::Input& input = services().input;
  const float x = input.pointerPosition().x;
  if (input.pointerDown()) {
    // The drag starts here: the first step measures from this frame, so nothing jumps.
    _lastFrameFingerPositionX = x;
  } else if (input.pointerHeld()) {
    _moveFactorX = x - _lastFrameFingerPositionX;
    _lastFrameFingerPositionX = x;
  } else if (input.pointerUp()) {
    _moveFactorX = 0.0f;
  }
}

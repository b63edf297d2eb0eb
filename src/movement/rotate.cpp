/*
 * Each physics step first applies the smoothed drag turn, then blends the node toward a target
 * yaw: zero when the finger is still or up, otherwise the current yaw held within the limit. Both
 * stages share the blend factor t.
 */
#include "movement/rotate.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/math/math.h"
#include "game/game_manager.h"

#include <algorithm>

namespace {
const pounce::ComponentRegistration<Rotate> rotateRegistration;
}  // namespace

void Rotate::reflect(pounce::Reflector<Rotate>& r) {
  r.property("Sensitivity", &Rotate::setSensitivity);
}

float Rotate::WrapAngle(float angle) noexcept {
  const float r = pounce::math::floatRemainder(angle, 360.0f);
  return r > 180.0f ? r - 360.0f : r;
}

void Rotate::start() {
  _sensitivity = 0.12f;
}

void Rotate::fixedUpdate() {
  namespace math = pounce::math;
  pounce::Node& self = node();
  const pounce::Input& input = services().input;
  // A 0.02 s step gives t = 0.1; from 0.2 s on it stays at 1, so a blend cannot pass its target.
  const float t = math::clamp01(static_cast<float>(services().time.deltaTime) * 5.0f);

  const GameManager* game = GameManager::Instance.get();
  if (game && game->gameEnd) {
    self.setLocalRotation(math::nlerp(self.localRotation(), glm::quat(1, 0, 0, 0), t));
    return;
  }

  const glm::vec2 pointer = input.pointerPosition();
  if (input.pointerDown()) {
    _isRotating = true;
    // Measuring from the press point makes the first offset zero.
    _mouseReference = pointer;
  }
  if (input.pointerUp()) {
    isAngleSetToZero = true;
    _isRotating = false;
  } else if (_isRotating) {
    _mouseOffset = pointer - _mouseReference;
    isAngleSetToZero = pointer.x == PreviousX;
    _rotation.y = _mouseOffset.x * _sensitivity;
    // With t = 0.1, a 10 pixel drag wants 1.2 degrees and turns 0.12 from rest.
    _rotationFinal += (_rotation - _rotationFinal) * t;
    self.rotate(_rotationFinal, pounce::Space::Self);
    PreviousX = pointer.x;
    _mouseReference = pointer;
  }

  // The turn above may overshoot; the yaw limit pulls the result back toward ±20 degrees.
  const glm::vec3 euler = self.localEulerAngles();
  // Wrapping comes first: a yaw of 350 becomes -10 and stays there, where a bare clamp would give
  // 20.
  const float yaw = isAngleSetToZero ? 0.0f : std::clamp(WrapAngle(euler.y), -20.0f, 20.0f);
  self.setLocalRotation(
      math::nlerp(self.localRotation(), math::fromEulerDegrees({euler.x, yaw, euler.z}), t));
}

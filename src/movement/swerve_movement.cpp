#include "movement/swerve_movement.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"

#include <algorithm>

namespace {
const pounce::ComponentRegistration<SwerveMovement> swerveMovementRegistration;
}  // namespace

void SwerveMovement::reflect(pounce::Reflector<SwerveMovement>& r) {
  r.field("swerveSpeed", &SwerveMovement::swerveSpeed)
      .field("maxSwerveAmount", &SwerveMovement::maxSwerveAmount)
      .field("minX", &SwerveMovement::minX)
      .field("maxX", &SwerveMovement::maxX);
}

void SwerveMovement::awake() {
  _swerveInputSystem = getComponent<SwerveInputSystem>();
}

void SwerveMovement::update() {
  if (!_swerveInputSystem) return;
  // The step follows the pixels dragged, whatever the frame rate: each pixel counts for one
  // reference frame. Only the limit, a speed, scales with this frame's time.
  const float dt = static_cast<float>(services().time.deltaTime);
  const float limit = maxSwerveAmount * dt / ReferenceFrameSeconds;
  const float amount = std::clamp(
      ReferenceFrameSeconds * swerveSpeed * _swerveInputSystem->MoveFactorX(), -limit, limit);
  node().translate({amount, 0.0f, 0.0f}, pounce::Space::Self);
  glm::vec3 local = node().localPosition();
  local.x = std::clamp(local.x, minX, maxX);
  node().setLocalPosition(local);
}

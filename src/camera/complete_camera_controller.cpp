/*
 * Moves the camera's node after the frame's updates from the player's position plus the offset
 * measured in start. lateUpdate starts a short routine for each frame, and its one step applies
 * the axes in turn, each under its own switch, then the rotation.
 */
#include "camera/complete_camera_controller.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"

namespace {
const pounce::ComponentRegistration<CompleteCameraController> completeCameraControllerRegistration;
}  // namespace

namespace math = pounce::math;

void CompleteCameraController::start() {
  if (player) {
    offset = node().position() - player->position();
  }
}

void CompleteCameraController::lateUpdate() {
  if (startFollow) {
    startRoutine(HandleMovement());
  }
}

pounce::Routine CompleteCameraController::HandleMovement() {
  followStep(static_cast<float>(services().time.deltaTime));
  co_await pounce::endOfFrame();
}

void CompleteCameraController::followStep(float dt) {
  if (!player) {
    return;
  }
  pounce::Node& camera = node();
  const glm::vec3 cat = player->position();
  // Each axis reads the camera where the previous one left it.
  if (FollowX) {
    const glm::vec3 at = camera.position();
    // Only x differs between the two points, so the limit applies to x alone. At speed 1 and a
    // 0.02 second frame that is 0.2 units, against 0.02 along z.
    camera.setPosition(math::moveTowards(at, {cat.x + offset.x, at.y, at.z}, dt * speed * 10.0f));
  }
  if (FollowY && cat.y >= 1.0f) {
    const glm::vec3 at = camera.position();
    camera.setPosition({at.x, cat.y + offset.y, at.z});
  }
  if (FollowZ) {
    const glm::vec3 at = camera.position();
    camera.setPosition(math::moveTowards(at, {at.x, at.y, cat.z + offset.z}, dt * speed));
  }
  if (FollowXYZ) {
    // Coming last, this overrides the axis steps above.
    camera.setPosition(cat);
  }
  if (rotateX) {
    // The clamp keeps a long frame from turning past the target.
    camera.setRotation(
        math::slerp(camera.rotation(), player->rotation(), math::clamp01(dt * rotSpeed)));
  }
}

void CompleteCameraController::FocusOn(const pounce::Node& target) {
  node().lookAt(target.position());
}

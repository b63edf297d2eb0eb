// CompleteCameraController: keeps the camera with the cat. After every frame's updates it
// moves its node along the chosen world axes, keeping the offset to the cat measured on the
// first frame, and can turn it toward the cat's rotation. The cat's sequences switch
// following and turning by writing startFollow and rotateX directly.
#pragma once

#include "engine/core/reflect.h"

#include <glm/vec3.hpp>

class CompleteCameraController : public pounce::Component {
  POUNCE_COMPONENT(CompleteCameraController)
 public:
  pounce::Ref<pounce::Node> player;  ///< the cat
  float speed = 1.0f;                ///< units per second along z; ten times that along x
  bool FollowX = false;              ///< close in on the cat's x (plus offset), smoothed
  bool FollowY = false;      ///< take the cat's height (plus offset) at once from height 1 up
  bool FollowZ = false;      ///< close in on the cat's z (plus offset), smoothed
  bool FollowXYZ = false;    ///< sit exactly on the cat's position, no offset
  bool startFollow = false;  ///< following runs while it is true
  bool rotateX = false;      ///< turn toward the cat's rotation
  float rotSpeed = 1.0f;     ///< share of the remaining turn per second (at most all of it a frame)
  glm::vec3 offset{0.0f};    ///< camera minus cat position, measured on the first frame

  [[nodiscard]] bool StartFollow() const noexcept { return startFollow; }
  void setStartFollow(bool on) noexcept { startFollow = on; }

  /// Turns this node once so that its forward axis points at `target`.
  void FocusOn(const pounce::Node& target);

  /// One follow step for this frame, then it waits for the end of the frame and ends.
  pounce::Routine HandleMovement();

  void start() override;
  void lateUpdate() override;

  static void reflect(pounce::Reflector<CompleteCameraController>& r) {
    r.field("player", &CompleteCameraController::player)
        .field("speed", &CompleteCameraController::speed)
        .field("FollowX", &CompleteCameraController::FollowX)
        .field("FollowY", &CompleteCameraController::FollowY)
        .field("FollowZ", &CompleteCameraController::FollowZ)
        .field("FollowXYZ", &CompleteCameraController::FollowXYZ)
        .field("startFollow", &CompleteCameraController::startFollow)
        .field("rotateX", &CompleteCameraController::rotateX)
        .field("rotSpeed", &CompleteCameraController::rotSpeed)
        .field("offset", &CompleteCameraController::offset)
        .property("StartFollow", &CompleteCameraController::setStartFollow);
  }

 private:
  void followStep(float dt);
};

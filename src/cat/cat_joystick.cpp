// Joystick steering: the stick's axes become a walk relative to the camera, a turn toward it,
// the walking animation and gravity; a tap in the owner's area jumps onto her.
#include "camera/complete_camera_controller.h"
#include "cat/cat_controller.h"
#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/math/rotation.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "ui/ui_manager.h"

#include <algorithm>

namespace math = pounce::math;

// Called by update once a frame while useJoystick is set. The stick is read first, and the same
// direction then drives the walk, the animation flags and the turn; gravity is a separate move
// afterwards.
void CatController::UseJoystick() {
  const float dt = frameTime();
  const float v = joystick ? joystick->vertical() : 0.0f;
  const float h = joystick ? joystick->horizontal() : 0.0f;
  glm::vec3 direction{0.0f};
  if (cameraForward) direction = v * cameraForward->forward() + h * cameraForward->right();
  // A tilted camera's forward has a vertical part, which is dropped so that the stick moves the
  // cat only along the ground.
  direction.y = 0.0f;
  const float length2 = glm::dot(direction, direction);
  float f = forwardInputCurve.evaluate(v);
  rotDirMag = rotationInputCurve.evaluate(h);
  const glm::quat facing = math::lookRotation(direction);  // identity for a zero direction
  pounce::Node& self = node();

  // In this mode the cat turns straight toward the stick's direction, by at most 10 degrees in a
  // frame of 0.02 s, and the walk factor is fixed at 1. The tuned rotSpeed is overwritten, not
  // just bypassed.
  if (useJoystick2) {
    rotSpeed = 500.0f;
    rotDirMag = 1.0f;
    if (length2 > 0.0f) {
      self.setRotation(math::rotateTowards(self.rotation(), facing, dt * rotSpeed * rotDirMag));
    }
    if (CompleteCameraController* cam = followCamera()) cam->rotateX = false;
    f = 1.0f;
  }

  // Normalising a zero vector would give NaN, so the idle stick is handled apart.
  const glm::vec3 unit = length2 > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f);
  if (charController) charController->move(unit * f * dt * speed);

  const bool level5 = levelNum() == 5;
  if (length2 > 0.0f) {
    if (anim) {
      // At f = 0.5 the animation runs at 0.6 on level 5 and at 1.5 elsewhere. The lower bound
      // keeps it from freezing when f is near zero.
      anim->speed = level5 ? std::clamp(f * 1.2f, 0.5f, 1.2f) : std::clamp(f * 3.0f, 0.5f, 3.0f);
    }
    // The limit is on the squared length, so it corresponds to a length of about 0.84. Beyond it
    // only level 5 changes to run2; other levels keep walking.
    if (length2 <= 0.7f) {
      setBool("run2", false);
      setBool("run", false);
      setBool("walk", true);
    } else {
      setBool("walk", true);
      if (level5) {
        setBool("run2", true);
        setBool("walk", false);
      }
    }
    if (!useJoystick2) {
      const bool backing = v < 0.0f;
      if (backing) {
        setBool("run2", false);
        setBool("run", false);
        setBool("walk", false);
      }
      setBool("back", backing);
    }
  } else {
    setBool("run2", false);
    setBool("run", false);
    setBool("walk", false);
    setBool("back", false);
    if (anim) anim->speed = 1.0f;
  }

  if (!useJoystick2) {
    // A negative maximum turns away from the facing; a zero one leaves the cat unturned.
    self.setRotation(math::rotateTowards(self.rotation(), facing, dt * rotSpeed * rotDirMag));
    if (h < -0.7f) setBool("turnL", true);
    if (h >= -0.7f && h <= 0.7f) {
      setBool("turnL", false);
      setBool("turnR", false);
    }
    if (h > 0.7f) setBool("turnR", true);
    if (v < 0.0f) {
      setBool("run2", false);
      setBool("run", false);
      setBool("back", true);
    }
  }

  // Gravity, suspended while a scripted jump plays.
  if (!isPlaying(anim.get(), "Jump_F")) jump = false;
  // Without this reset the fall speed would keep growing on the ground, and the cat would plunge
  // on leaving an edge. Gravity is added again below, so a grounded cat is still pressed down
  // slightly, at about -0.2 after a frame of 0.02 s.
  if (charController && charController->isGrounded() && playerVelocity.y < 0.0f) {
    playerVelocity.y = 0.0f;
  }
  if (!jump) {
    playerVelocity.y += gravityValue * dt;
    if (charController) charController->move(playerVelocity * dt);
  }

  if (jumpInput && woman) JumpInput(*woman);
}

void CatController::JumpInput(pounce::Collider& other) {
  if (!services().input.pointerDown()) return;
  // jumpOnOwner is set below, so later taps are turned away and WakeUp is not started twice from
  // here while the flag stays set.
  if (currentState() == "Jump_F" || jumpOnOwner) return;
  playSound("meow");
  setCharacterController(false);
  const GameManager* gm = GameManager::Instance.get();
  if (gm && gm->uiManager && gm->uiManager->gamePlay.tapTojumpText) {
    // Hiding the text's parent takes away the whole prompt, not just its words.
    if (pounce::Node* prompt = gm->uiManager->gamePlay.tapTojumpText->node().parent()) {
      prompt->setActive(false);
    }
  }
  if (joystick) joystick->node().setActive(false);
  jumpOnOwner = true;
  ++jumpCount;
  if (anim) {
    anim->setFloat("speed", 2.5f);
    anim->setTrigger("jumpInPlace");
  }
  hapticTick();
  // The routine can outlast this call, so it holds the collider through a Ref instead of a plain
  // C++ reference.
  startRoutine(WakeUp(&other));
}

// Tap control: a tap on a leg strikes it with the paw on that side; in the feeding level taps
// make the cat meow until the owner pours; in the jump-catch level they make it leap. The fall
// is an entry point for the scene.
#include "camera/complete_camera_controller.h"
#include "cat/cat_controller.h"
#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"

void CatController::UseTap() {
  if (const GameManager* gm = GameManager::Instance.get(); gm && gm->gameEnd) return;
  const pounce::Input& input = services().input;
  if (!input.pointerDown()) return;

  // Paw strike at a tapped leg.
  const pounce::Camera* camera = pounce::Camera::main(scene());
  const pounce::PhysicsWorld* world = services().find<pounce::PhysicsWorld>();
  if (camera && world) {
    const auto hit = world->raycast(camera->screenPointToRay(input.pointerPosition()));
    if (hit && hit->node->compareTag("Legs")) {
      playSound("WhooseTitle");
      hapticTick();
      const float x = hit->node->localPosition().x;
      if (x > 0.0f && currentState() != "Attack_Right") {
        animaname = "Attack_Right";
        setTrigger("Rattack");
      }
      if (x < 0.0f && currentState() != "Attack_Left") {
        animaname = "Attack_Left";
        setTrigger("Lattack");
      }
    }
  }

  // Feeding: one counted tap per stay in "Idle_1"; the ninth makes the owner pour.
  if (useTapCount && currentState() == "Idle_1" && !tapOnce) {
    tapOnce = true;
    ++tapCount;
    if (anim) anim->setInteger("TapCount", tapCount);
    invoke("ResetTapCount", 0.5);
    hapticTick();
    playSound("meow");
    if (tapCount >= 9) {
      if (anim) anim->setInteger("TapCount", 0);
      if (ownerAnim) ownerAnim->setTrigger("GiveFood");
      vibrateDefault();
      stopSound("purr");
      playSound("pour");
      invoke("ShowFood", 1.5);
      playCameraTween("eatRot");
      if (foodBowl) {
        const glm::vec3 bowl = foodBowl->position();
        startRoutine(MoveToZone(bowl, 3.0f, bowl, true));
      }
      invoke("EatStart", 3.0);
    }
  }

  // Jump-catch: from the second tap on, a tap while idling leaps.
  if (usetapJump) {
    ++catchJumpCount;
    if (catchJumpCount < 2) return;
    if (currentState() == "Idle_1") {
      setBool("continue", false);
      playSound("meow");
      setTrigger("jumpCatch");
    }
  }
}

void CatController::ResetTapCount() {
  playSound("purr");
  if (anim) anim->setInteger("TapCount", 0);
}

void CatController::ShowFood() {
  if (foodBowl && foodBowl->childCount() > 0) foodBowl->child(0)->setLocalScale(glm::vec3(1.0f));
}

void CatController::EatStart() {
  setTrigger("Eat");
  playSound("eating");
  vibrateDefault();
}

void CatController::FallOnTAp() {
  if (!node().activeInHierarchy()) return;
  useJoystick = false;
  setTrigger("fall");
  call("FallDown", pounce::Value{pounce::Ref<pounce::Node>(fallPos)});
  if (CompleteCameraController* cam = followCamera()) cam->rotateX = true;
  playCameraTween("rot");
}

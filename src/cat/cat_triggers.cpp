// What happens when the cat runs into something: the eleven reactions to entering a trigger
// volume, leaving the owner's sleeping area, stumbling on an obstacle, and the two calls those
// reactions schedule. The reactions are independent and all are tried on every entry, in
// order, so one trigger can set off several of them.
#include "actors/cat_obstacle.h"
#include "actors/dog.h"
#include "actors/level_markers.h"
#include "actors/mouse.h"
#include "camera/complete_camera_controller.h"
#include "cat/cat_controller.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/node.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "movement/forward_movement.h"
#include "movement/swerve_movement.h"
#include "ui/ui_manager.h"

#include <string>

namespace {
/// The parent of the tap-to-jump label: the prompt shown in the owner's sleeping area.
pounce::Node* tapToJumpPrompt() {
  const GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->uiManager || !gm->uiManager->gamePlay.tapTojumpText) return nullptr;
  return gm->uiManager->gamePlay.tapTojumpText->node().parent();
}

// Takes null so that a getComponent result can be passed straight in; a missing component is
// skipped.
void setEnabledIf(pounce::Component* component, bool on) {
  if (component) component->setEnabled(on);
}
}  // namespace

void CatController::onTriggerEnter(pounce::Collider& other) {
  // Held by reference: a reaction may switch the trigger off or hide its object, and the
  // rows after it still look at that object.
  pounce::Ref<pounce::Collider> trigger(&other);
  pounce::Node& object = other.node();
  GameManager* gm = GameManager::Instance.get();

  if (object.compareTag("car")) {
    setEnabledIf(object.getComponent<pounce::Animation>(), true);
  }

  // A tagged object without its marker is ignored.
  if (Breakable* breakable = object.getComponent<Breakable>();
      breakable && object.compareTag("Breakable") && !breakable->isBroke) {
    hapticTick();
    breakable->isBroke = true;
    --breakCounter;
    if (gm && gm->uiManager && gm->uiManager->gamePlay.countText) {
      gm->uiManager->gamePlay.countText->setText(std::to_string(breakCounter));
    }
    if (breakCounter == 3 && jumpZone) jumpZone->setActive(true);
    if (breakCounter <= 0) {
      if (jumpZone) jumpZone->setActive(false);
      breakCounter = 0;
      setBool("walk", false);
      setBool("run", false);
      setBool("run2", false);
      useJoystick = false;
      setCharacterController(false);
      if (gm) gm->GameComplete();
    }
  }

  if (object.compareTag("House")) {
    setBool("run", false);
    setBool("run2", false);
    if (gm) gm->GameComplete();
  }

  if (const JumpZone* zone = object.getComponent<JumpZone>()) {
    jumptoPos = zone->jumpPos;
    useJoystick = false;
    setCharacterController(false);
    restartTweens("bedRot");
    setBool("run", false);
    setBool("run2", false);
    setBool("walk", false);
    if (zone->onTouchJump) invoke("Invokejump", 1.0);
    vibrateDefault();
  }

  if (object.getComponent<AttackZone>()) {
    vibrateDefault();
    useJoystick = false;
    useTap = true;
    playCameraTween("rot2");
    restartTweens("offBed");
    for (const char* name : {"walk", "run", "run2", "turnL", "turnR"}) setBool(name, false);
    if (joystick) joystick->node().setActive(false);
    startRoutine(MoveToZone(object.position(), 0.0f));
    object.setActive(false);
  }

  if (const EndTrigger* end = object.getComponent<EndTrigger>();
      end && object.compareTag("endTrigger")) {
    setEnabledIf(getComponent<ForwardMovement>(), false);
    setEnabledIf(getComponent<SwerveMovement>(), false);
    if (end->endzone) {
      const glm::vec3 to = end->endzone->position();
      startRoutine(MoveToZone(to, 0.0f, to, true));
    }
  }

  if (EndZone* zone = object.getComponent<EndZone>()) {
    stopAllRoutines();
    setEnabledIf(getComponent<ForwardMovement>(), false);
    setBool("walk", true);
    if (CompleteCameraController* cam = followCamera()) cam->startFollow = false;
    if (dogObject) {
      dogObject->target.reset(&object);
      dogObject->speed = 25.0f;
    }
    if (zone->endpos) {
      const glm::vec3 to = zone->endpos->position();
      startRoutine(MoveToZone(to, 0.0f, to, false));
    }
    vibrateDefault();
    endzone.reset(zone);
    invoke("CloseDoor", 1.0);
  }

  if (object.getComponent<DogZone>()) {
    stopAllRoutines();
    setBool("walk", false);
    setBool("run", true);
    setTrigger("AttackDog");
    if (dogObject && dogObject->anim) dogObject->anim->setBool("isBarking", true);
    if (boundaries) boundaries->setActive(false);
    useJoystick = false;
    // The chase is steered by dragging anywhere; a stick left on screen would read as its control.
    if (joystick) joystick->node().setActive(false);
    vibrateDefault();
    startRoutine(StartSwerve());
    object.setActive(false);
  }

  if (object.compareTag("Sleeper")) {
    jumpInput = true;
    if (pounce::Node* prompt = tapToJumpPrompt()) prompt->setActive(true);
    woman = trigger;
  }

  if (Dog* dog = object.getComponent<Dog>()) {
    vibrateDefault();
    dog->CatCaught();
    if (auto* forward = getComponent<ForwardMovement>()) forward->Stop();
    setTrigger("dead");
    playCameraTween("deadRot");
    if (gm) gm->GameFailed();
  }

  if (Mouse* prey = object.getComponent<Mouse>()) {
    prey->StopMouse();
    useJoystick = false;
    rotspeed = 0.0f;
    speed *= 0.5f;
    playCameraTween("KillMouseRot");
    // Its collider goes off so that it cannot be caught twice.
    if (trigger) trigger->setEnabled(false);
    vibrateDefault();
    if (auto* squeak = object.getComponent<pounce::AudioSource>()) squeak->stop();
    startRoutine(CatchMouse(prey));
  }
}

void CatController::onTriggerExit(pounce::Collider& other) {
  if (!other.node().compareTag("Sleeper")) return;
  if (pounce::Node* prompt = tapToJumpPrompt()) prompt->setActive(false);
  jumpInput = false;
}

// Only bodies with a CatObstacle slow the cat; the drop to 10 lasts half a second, until
// ResumeSpeed.
void CatController::onCollisionEnter(const pounce::Collision& collision) {
  const pounce::Node* body = collision.owner();
  if (!body || !body->getComponent<CatObstacle>()) return;
  if (auto* forward = getComponent<ForwardMovement>()) forward->speed = 10.0f;
  setTrigger("hit");
  invoke("ResumeSpeed", 0.5);
}

// Sets a fixed 20, not the speed the cat had before the hit.
void CatController::ResumeSpeed() {
  if (auto* forward = getComponent<ForwardMovement>()) forward->speed = 20.0f;
}

// The zone is tested again because it may have gone in the second since it was stored. Enabling
// the door's Animation plays its clip from the start.
void CatController::CloseDoor() {
  if (!endzone || !endzone->door) return;
  setEnabledIf(endzone->door->getComponent<pounce::Animation>(), true);
}

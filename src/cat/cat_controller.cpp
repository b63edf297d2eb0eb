/*
 * Sets the cat up for its level and runs its frame. start turns the current level's settings into
 * control flags; update follows those flags to joystick or tap control and then sets the paw
 * colliders from the animation state. The remaining methods are small helpers for the cat's other
 * code, and those that reach for the manager, camera, animator or haptics check for null first, so
 * a missing one makes the call do nothing or return an empty result. The level and follow camera
 * are looked up at each call instead of being cached.
 */
#include "cat/cat_controller.h"

#include "actors/dog.h"
#include "actors/mouse.h"
#include "camera/complete_camera_controller.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "engine/platform/haptics.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/level_manager1.h"
#include "ui/ui_manager.h"

namespace {
const pounce::ComponentRegistration<CatController> catControllerRegistration;
}  // namespace

void CatController::reflect(pounce::Reflector<CatController>& r) {
  // The strings are the names by which fields and methods are reached, so CloseDoor and
  // ResumeSpeed, which are called by name, must keep theirs in step with the callers. Fields left
  // out, such as gravityValue, start from their defaults in the class.
  r.field("ropestring", &CatController::ropestring)
      .field("joystick", &CatController::joystick)
      .field("charController", &CatController::charController)
      .field("anim", &CatController::anim)
      .field("mainCamera", &CatController::mainCamera)
      .field("cameraForward", &CatController::cameraForward)
      .field("stomachPos", &CatController::stomachPos)
      .field("endPos", &CatController::endPos)
      .field("fallPos", &CatController::fallPos)
      .field("dogObject", &CatController::dogObject)
      .field("boundaries", &CatController::boundaries)
      .field("catStartPos", &CatController::catStartPos)
      .field("foodBowl", &CatController::foodBowl)
      .field("ownerAnim", &CatController::ownerAnim)
      .field("ropeBall", &CatController::ropeBall)
      .field("Lpaw", &CatController::Lpaw)
      .field("Rpaw", &CatController::Rpaw)
      .field("mouse", &CatController::mouse)
      .field("jumpZone", &CatController::jumpZone)
      .field("speed", &CatController::speed)
      .range(0, 1000)
      .field("rotSpeed", &CatController::rotSpeed)
      .range(0, 100000)
      .field("forwardInputCurve", &CatController::forwardInputCurve)
      .field("rotationInputCurve", &CatController::rotationInputCurve)
      .field("animaname", &CatController::animaname)
      .field("rotDirMag", &CatController::rotDirMag)
      .method("ResetAnim", &CatController::ResetAnim)
      .method("ShowFood", &CatController::ShowFood)
      .method("EatStart", &CatController::EatStart)
      .method("ResetTapCount", &CatController::ResetTapCount)
      .method("FallOnTAp", &CatController::FallOnTAp)
      .method("Invokejump", &CatController::Invokejump)
      .method("FallDown", &CatController::FallDown)
      .method("CloseDoor", &CatController::CloseDoor)
      .method("ResumeSpeed", &CatController::ResumeSpeed)
      .method("RopeCaught", &CatController::RopeCaught)
      .method("JumpToRope", &CatController::JumpToRope);
}

void CatController::start() {
  setBool("continue", true);
  playSound("cat");
  Level* level = currentLevel();
  if (!level) return;
  // The flags are only ever switched on here, so one that was already true stays true whatever the
  // level says.
  if (level->useJoystick) useJoystick = true;
  if (level->useTap) useTap = true;
  if (level->useJoystick2) useJoystick2 = true;
  if (level->levelNum == 4) {
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->uiManager && gm->uiManager->gamePlay.countText) {
      gm->uiManager->gamePlay.countText->node().setActive(true);
    }
  }
  // Level 6 selects the feeding and level 7 the jump-catch. Both take back the "continue" set at
  // the top, which other levels keep.
  if (level->levelNum == 6 || level->levelNum == 7) {
    (level->levelNum == 6 ? useTapCount : usetapJump) = true;
    setBool("continue", false);
    // Switched off and out of sight: a stick drawn in a tap level reads as a control to use.
    if (joystick) {
      joystick->setEnabled(false);
      joystick->node().setActive(false);
    }
  }
}

void CatController::update() {
  // Both conditions are needed to stop the cat: after gameEnd it still updates for as long as
  // gameStart remains set. Without a manager it also keeps running.
  if (const GameManager* gm = GameManager::Instance.get(); gm && gm->gameEnd && !gm->gameStart) {
    return;
  }
  if (useJoystick) {
    UseJoystick();
  } else if (anim) {
    // Without joystick control the animator is put back to normal speed each frame, so another
    // value written to it does not last.
    anim->speed = 1.0f;
  }
  if (useTap) UseTap();
  // A paw's collider is on exactly while its strike plays; steps read the state afresh.
  if (Lpaw) Lpaw->setEnabled(currentState() == "Attack_Left");
  if (Rpaw) Rpaw->setEnabled(currentState() == "Attack_Right");
  // The flag can therefore stay set only while Idle_1 is the current state; any other state clears
  // it within a frame.
  if (currentState() != "Idle_1") tapOnce = false;
}

bool CatController::isPlaying(const pounce::Animator* animator, std::string_view stateName) {
  // A missing animator counts as not playing.
  return animator && pounce::isPlaying(*animator, stateName);
}

void CatController::ResetAnim() {
  animaname.clear();
}

// --- helpers shared by the cat's files ---

Level* CatController::currentLevel() const {
  const GameManager* gm = GameManager::Instance.get();
  // Null can mean no manager, no level manager or no current level; callers treat these alike.
  return gm && gm->levelManager ? gm->levelManager->GetCurrentLevel() : nullptr;
}

int CatController::levelNum() const {
  const Level* level = currentLevel();
  // Zero stands for no level, so a caller can compare the number without a null test.
  return level ? level->levelNum : 0;
}

CompleteCameraController* CatController::followCamera() const {
  // The search starts at the camera's node and goes up through its parents, because the follow
  // component sits above the node that carries the tweens.
  return mainCamera ? mainCamera->getComponentInParent<CompleteCameraController>() : nullptr;
}

float CatController::frameTime() const {
  return static_cast<float>(services().time.deltaTime);
}

std::string_view CatController::currentState() const {
  // The empty name matches no state, so without an animator update keeps both paw colliders off.
  return anim ? anim->currentStateName() : std::string_view{};
}

void CatController::playCameraTween(std::string_view id) const {
  if (mainCamera) pounce::playTweensById(*mainCamera, id);
}

void CatController::restartTweens(std::string_view id) const {
  // This one is given the whole scene, whereas playCameraTween is limited to the camera's node.
  pounce::restartTweensById(scene(), id);
}

void CatController::playSound(const std::string& name) const {
  if (GameManager::Instance) GameManager::Instance->PlaySound(name);
}

void CatController::stopSound(const std::string& name) const {
  if (GameManager::Instance) GameManager::Instance->StopSound(name);
}

void CatController::hapticTick() const {
  if (auto* h = services().find<pounce::Haptics>()) h->tick();
}

void CatController::vibrateDefault() const {
  if (auto* h = services().find<pounce::Haptics>()) h->vibrateDefault();
}

void CatController::setCharacterController(bool on) const {
  // This acts on the controller found on the cat's own node, not on the charController reference.
  if (auto* cc = getComponent<pounce::CharacterController>()) cc->setEnabled(on);
}

void CatController::setBool(std::string_view name, bool value) const {
  if (anim) anim->setBool(name, value);
}

void CatController::setTrigger(std::string_view name) const {
  if (anim) anim->setTrigger(name);
}

void CatController::stepToward(const glm::vec3& target, float step) {
  node().setPosition(pounce::math::moveTowards(node().position(), target, step));
}

void CatController::faceWorld(const glm::vec3& target, float maxDegrees) {
  glm::vec3 direction = target - node().position();
  // Dropping the height keeps the cat upright: a target 3 units up and 4 ahead gives a direction
  // of (0, 0, 4), a turn about the vertical only.
  direction.y = 0.0f;
  // A zero direction aims at the identity rotation (world forward).
  const glm::quat aim = glm::dot(direction, direction) > 0.0f
                            ? pounce::math::lookRotation(glm::normalize(direction))
                            : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // The turn is limited per call, so callers repeat it; with the aim 90 degrees away and a limit
  // of 10, the first call leaves 80.
  node().setRotation(pounce::math::rotateTowards(node().rotation(), aim, maxDegrees));
}

// The scripted pieces of play that end a level: waking the owner by jumping on her three times,
// the kill of a caught mouse, and the catch of the rope ball.
#include "actors/mouse.h"
#include "camera/complete_camera_controller.h"
#include "cat/cat_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/node.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "ui/ui_manager.h"

#include <glm/geometric.hpp>

namespace {
void hideTapToJumpPrompt() {
  const GameManager* gm = GameManager::Instance.get();
  if (gm && gm->uiManager && gm->uiManager->gamePlay.tapTojumpText) {
    if (pounce::Node* prompt = gm->uiManager->gamePlay.tapTojumpText->node().parent()) {
      prompt->setActive(false);
    }
  }
}
}  // namespace

// jumpCount, only read here, decides how far this gets: at 1 or 2 she just shakes, from 3 on the
// routine runs through to GameComplete.
pounce::Routine CatController::WakeUp(pounce::Ref<pounce::Collider> other) {
  restartTweens("end1");
  setBool("walk", false);
  if (stomachPos) {
    // Takes at least one step before testing; stomachPos is tested again after the wait because
    // its node may be gone by then.
    do {
      stepToward(stomachPos->position(), frameTime() * speed);
      co_await pounce::nextFrame();
    } while (stomachPos && glm::distance(node().position(), stomachPos->position()) >= 0.1f);
  }
  if (jumpCount >= 2) co_await pounce::seconds(0.4);

  // Her state machine, voice and sleep particles sit on her area's node or around it.
  pounce::Ref<pounce::Animator> owner(other ? other->node().getComponentInParent<pounce::Animator>()
                                            : nullptr);
  playSound("Grunt");
  if (owner) owner->setBool("shake", true);
  hapticTick();
  jumpOnOwner = false;
  co_await pounce::seconds(0.2);
  if (owner) owner->setBool("shake", false);
  if (jumpCount < 3) co_return;

  jumpInput = false;
  if (CompleteCameraController* cam = followCamera()) cam->rotateX = false;
  restartTweens("end");
  co_await pounce::seconds(0.6);

  // The collider may have gone during the waits; she is then left as she is, and the ending still
  // runs on.
  if (other) {
    if (auto* animator = other->node().getComponentInParent<pounce::Animator>()) {
      animator->setTrigger("awake");
    }
    if (auto* voice = other->node().getComponentInParent<pounce::AudioSource>()) {
      voice->setEnabled(false);
    }
    if (auto* sleep = other->node().getComponentInChildren<pounce::ParticleEffect>()) sleep->stop();
  }
  hideTapToJumpPrompt();
  co_await pounce::seconds(0.3);

  // Walks at two thirds of speed: 5 gives about 3.3 units per second. A missing endPos, at the
  // start or midway, ends the walk but not the routine, so the level still completes.
  while (endPos) {
    const float dt = frameTime();
    stepToward(endPos->position(), dt * speed / 1.5f);
    faceWorld(endPos->position(), dt * rotSpeed);
    setBool("run", false);
    setBool("walk", true);
    co_await pounce::nextFrame();
    if (endPos && glm::distance(node().position(), endPos->position()) < 0.1f) break;
  }
  playSound("cat");
  co_await pounce::seconds(0.1);
  // The level may have ended during the waits; gameEnd keeps it from being completed again.
  if (GameManager* gm = GameManager::Instance.get(); gm && !gm->gameEnd) gm->GameComplete();
}

// The pounce runs as its own routine beside the fixed waits here: left strike at about 1.5 s,
// right at 2.2 s, death at 2.7 s, GameComplete at 3.2 s, whether or not the cat has arrived.
pounce::Routine CatController::CatchMouse(pounce::Ref<Mouse> mouseCollided) {
  setTrigger("KillMouse");
  playSound("attack");
  if (mouseCollided) {
    const pounce::Node& prey = mouseCollided->node();
    // Both points are copied now, so a mouse that moves later is not followed. The cat turns
    // toward its first child, or its own position when it has none.
    const glm::vec3 face = prey.childCount() > 0 ? prey.child(0)->position() : prey.position();
    startRoutine(MoveToZone(prey.position(), 0.3f, face, false));
  }
  co_await pounce::seconds(1.5);
  setBool("run2", false);
  setBool("walk", false);
  setTrigger("Lattack");
  playSound("WhooseTitle");
  co_await pounce::seconds(0.7);
  setTrigger("Rattack");
  co_await pounce::seconds(0.5);
  playSound("WhooseTitle");
  // The death goes to the mouse the level names, whichever was touched.
  if (mouse) {
    if (auto* animator = mouse->node().getComponentInChildren<pounce::Animator>()) {
      animator->setTrigger("Dead");
    }
  }
  co_await pounce::seconds(0.5);
  if (GameManager::Instance) GameManager::Instance->GameComplete();
}

void CatController::RopeCaught() {
  if (ballCaught) return;
  if (anim) anim->speed = 1.0f;
  hapticTick();
  ballCaught = true;
  if (ropestring) ropestring->setActive(false);
  if (ownerAnim) ownerAnim->setTrigger("stop");
  playCameraTween("ballrot");
  playSound("rope");
  playSound("bounce");
  setTrigger("KillMouse");
  // Called by name, so renaming JumpToRope means changing this string too.
  invoke("JumpToRope", 1.0);
  if (GameManager::Instance) GameManager::Instance->GameComplete();
}

// The ball's position is read once and serves as both goal and facing point.
void CatController::JumpToRope() {
  if (!ropeBall) return;
  const glm::vec3 ball = ropeBall->position();
  startRoutine(MoveToZone(ball, 0.0f, ball, false));
}

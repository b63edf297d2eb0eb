// Scripted moves: the cat walks to a point, jumps to a node, falls to a spot, or is set up for
// the dog chase. They set the cat's position and rotation directly, so walls do not stop them.
// Each step moves toward the target, turns, waits a frame, then tests for arrival.
#include "actors/dog.h"
#include "camera/complete_camera_controller.h"
#include "cat/cat_controller.h"
#include "engine/core/node.h"
#include "engine/math/rotation.h"
#include "game/game_manager.h"
#include "movement/forward_movement.h"
#include "movement/rotate.h"
#include "movement/swerve_movement.h"

#include <glm/geometric.hpp>

namespace math = pounce::math;

namespace {
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

float distance(const pounce::Node& node, const glm::vec3& point) {
  return glm::distance(node.position(), point);
}
}  // namespace

pounce::Routine CatController::MoveToZone(glm::vec3 to, float delay, glm::vec3 tarRot, bool end) {
  co_await pounce::seconds(delay);
  do {
    const float dt = frameTime();
    stepToward(to, dt * speed);
    glm::vec3 direction = tarRot - node().position();
    direction.y = 0.0f;
    if (glm::dot(direction, direction) > 0.0f) {
      const glm::quat aim = math::lookRotation(glm::normalize(direction));
      node().setLocalRotation(
          math::rotateTowards(node().localRotation(), aim, dt * rotSpeed * 100));
    }
    co_await pounce::nextFrame();
  } while (distance(node(), to) >= 0.1f);
  setCharacterController(true);
  if (end && GameManager::Instance) GameManager::Instance->GameComplete();
}

pounce::Routine CatController::MoveToZone(glm::vec3 to, float delay) {
  co_await pounce::seconds(delay);
  do {
    const float dt = frameTime();
    stepToward(to, dt * speed);
    node().setLocalRotation(
        math::rotateTowards(node().localRotation(), kIdentity, dt * rotSpeed * 100));
    co_await pounce::nextFrame();
  } while (distance(node(), to) >= 0.1f);
  setCharacterController(true);
}

void CatController::Jump(pounce::Node& jumpPos) {
  if (jump) return;
  if (anim) anim->setFloat("speed", 1.0f);
  jump = true;
  startRoutine(CoJump(&jumpPos, 2.0f));
  setTrigger("jumpInPlace");
}

void CatController::Invokejump() {
  if (jumptoPos) Jump(*jumptoPos);
}

pounce::Routine CatController::CoJump(pounce::Ref<pounce::Node> to, float speedMultiplier) {
  // The target is a node, read anew on every step; one destroyed meanwhile ends the jump.
  while (to) {
    const float dt = frameTime();
    stepToward(to->position(), dt * speed * speedMultiplier);
    faceWorld(to->position(), dt * rotSpeed);
    co_await pounce::nextFrame();
    if (to && distance(node(), to->position()) < 0.5f) {
      speed = 5.0f;
      useJoystick = true;
      jump = false;
      setCharacterController(true);
      co_return;
    }
  }
}

pounce::Routine CatController::FallDown(pounce::Ref<pounce::Node> to) {
  co_await pounce::seconds(0.3);
  while (to) {
    const float dt = frameTime();
    stepToward(to->position(), dt * speed);
    faceWorld(to->position(), dt * rotSpeed);
    co_await pounce::nextFrame();
    if (to && distance(node(), to->position()) < 0.5f) {
      useJoystick = true;
      setCharacterController(true);
      co_return;
    }
  }
}

pounce::Routine CatController::StartSwerve() {
  co_await pounce::seconds(1.0);
  playSound("scream");
  co_await pounce::seconds(1.0);
  if (catStartPos)
    startRoutine(MoveToZone(catStartPos->position(), 0.0f, {0.0f, 0.0f, 1.0f}, false));
  co_await pounce::seconds(0.5);
  if (dogObject) {
    dogObject->FollowCat(true);
    dogObject->speed = 11.0f;
  }
  co_await pounce::seconds(1.0);
  if (dogObject) dogObject->speed = 15.0f;
  playCameraTween("start");
  if (CompleteCameraController* cam = followCamera()) cam->rotateX = false;
  if (auto* forward = getComponent<ForwardMovement>()) forward->setEnabled(true);
  if (auto* swerve = getComponent<SwerveMovement>()) swerve->setEnabled(true);
  if (auto* rotate = getComponent<Rotate>()) rotate->setEnabled(true);
  co_await pounce::seconds(1.0);
  if (dogObject) {
    dogObject->speed = 19.0f;
    // From now on the dog can catch the cat.
    if (auto* collider = dogObject->getComponent<pounce::Collider>()) collider->setEnabled(true);
  }
  stopAllRoutines();
}

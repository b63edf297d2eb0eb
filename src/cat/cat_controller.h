// CatController: the one component on the player cat. It holds all of the cat's state, picks
// the control mode when the level starts and, every frame, hands control to joystick steering
// or tap control, then keeps the paw colliders in step with the strike being played.
//
// Its behaviour is spread over files by concern, all of this one class:
//   cat_controller.cpp  start-up, the per-frame dispatch, isPlaying, ResetAnim, reflection
//   cat_joystick.cpp    joystick steering, gravity and the jump onto the owner
//   cat_taps.cpp        tap control: leg strikes, the feeding, the jump-catch, the fall
//   cat_moves.cpp       the scripted moves: MoveToZone, Jump, CoJump, FallDown, StartSwerve
//   cat_triggers.cpp    reactions to trigger volumes and collisions
//   cat_sequences.cpp   the owner wake-up, the mouse catch and the rope catch
//
// One circle between folders closes here: the cat reads the actors' markers and drives the dog
// and the mouse, while the dog follows the cat, a door waits for it and the paws report the rope
// caught to it (cat/ <-> actors/). The CMake files draw the arrow from cat/ to actors/.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/math/curve.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/joystick.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

class Dog;
class EndZone;
class Mouse;
class CompleteCameraController;
class Level;

class CatController : public pounce::Component {
  POUNCE_COMPONENT(CatController)
 public:
  // Scene references.
  pounce::Ref<pounce::Node> ropestring;  ///< the rope toy's string, hidden on the catch
  pounce::Ref<pounce::Joystick> joystick;
  pounce::Ref<pounce::CharacterController> charController;
  pounce::Ref<pounce::Animator> anim;
  pounce::Ref<pounce::Node> mainCamera;     ///< carries the camera tweens; the follow camera above
  pounce::Ref<pounce::Node> cameraForward;  ///< its forward and right are the steering axes
  pounce::Ref<pounce::Node> stomachPos;     ///< where the cat lands on the owner
  pounce::Ref<pounce::Node> endPos;         ///< where it walks once she is awake
  pounce::Ref<pounce::Node> fallPos;        ///< where FallOnTAp sends it
  pounce::Ref<Dog> dogObject;
  pounce::Ref<pounce::Node> boundaries;   ///< hidden when the dog chase starts
  pounce::Ref<pounce::Node> catStartPos;  ///< where the chase's run begins
  pounce::Ref<pounce::Node> foodBowl;     ///< its first child is the food
  pounce::Ref<pounce::Animator> ownerAnim;
  pounce::Ref<pounce::Node> ropeBall;
  pounce::Ref<pounce::SphereCollider> Lpaw;  ///< optional
  pounce::Ref<pounce::SphereCollider> Rpaw;  ///< optional
  pounce::Ref<Mouse> mouse;                  ///< receives the death animation
  pounce::Ref<pounce::Node> jumpZone;        ///< shown at three things left to break

  // Tuning.
  float speed = 0.0f;     ///< ground speed, units per second
  float rotSpeed = 0.0f;  ///< turn rate, degrees per second
  pounce::math::LinearCurve forwardInputCurve{-1.0f, -1.0f, 1.0f, 1.0f};
  pounce::math::LinearCurve rotationInputCurve{-1.0f, -1.0f, 1.0f, 1.0f};
  float gravityValue = -9.81f;  ///< units per second squared while steering

  // Run-time state.
  bool useJoystick = false;
  bool useJoystick2 = false;
  bool useTap = false;
  bool useTapCount = false;  ///< the feeding level
  bool usetapJump = false;   ///< the jump-catch level
  bool jump = false;         ///< a scripted jump runs; no gravity meanwhile
  bool jumpOnOwner = false;
  bool jumpInput = false;  ///< standing in the owner's area: a tap jumps onto her
  pounce::Ref<pounce::Collider> woman;
  int jumpCount = 0;
  glm::vec3 playerVelocity{0.0f};  ///< only y ever changes
  pounce::Ref<pounce::Node> jumptoPos;
  pounce::Ref<EndZone> endzone;
  int breakCounter = 9;
  int tapCount = 0;
  bool tapOnce = false;
  int catchJumpCount = 0;
  bool ballCaught = false;
  std::string animaname;  ///< the strike last started, read by the paws
  float rotDirMag = 0.0f;
  float rotspeed = 10.0f;

  void start() override;
  void update() override;

  /// The current state of layer 0 of `animator` is `stateName` and has not played through.
  [[nodiscard]] static bool isPlaying(const pounce::Animator* animator, std::string_view stateName);
  void ResetAnim();

  // Joystick steering.
  void UseJoystick();
  void JumpInput(pounce::Collider& other);

  // Tap control and feeding.
  void UseTap();
  void ShowFood();
  void EatStart();
  void ResetTapCount();
  void FallOnTAp();

  // Scripted moves.
  void Jump(pounce::Node& jumpPos);
  void Invokejump();
  pounce::Routine CoJump(pounce::Ref<pounce::Node> to, float speedMultiplier);
  pounce::Routine FallDown(pounce::Ref<pounce::Node> to);
  pounce::Routine MoveToZone(glm::vec3 to, float delay, glm::vec3 tarRot, bool end);
  pounce::Routine MoveToZone(glm::vec3 to, float delay);
  pounce::Routine StartSwerve();

  // Reactions to trigger volumes and collisions.
  void onTriggerEnter(pounce::Collider& other) override;
  void onTriggerExit(pounce::Collider& other) override;
  void onCollisionEnter(const pounce::Collision& collision) override;
  void CloseDoor();    ///< by name, a second after the end zone: its door closes
  void ResumeSpeed();  ///< by name, half a second after an obstacle: back to full run

  // The owner, mouse and rope sequences.
  pounce::Routine WakeUp(pounce::Ref<pounce::Collider> other);
  pounce::Routine CatchMouse(pounce::Ref<Mouse> mouseCollided);
  void RopeCaught();
  void JumpToRope();

  static void reflect(pounce::Reflector<CatController>& r);

 private:
  [[nodiscard]] Level* currentLevel() const;
  [[nodiscard]] int levelNum() const;
  [[nodiscard]] CompleteCameraController* followCamera() const;
  [[nodiscard]] std::string_view currentState() const;
  [[nodiscard]] float frameTime() const;
  void playCameraTween(std::string_view id) const;
  void restartTweens(std::string_view id) const;
  void playSound(const std::string& name) const;
  void stopSound(const std::string& name) const;
  void hapticTick() const;
  void vibrateDefault() const;
  void setCharacterController(bool on) const;
  void setBool(std::string_view name, bool value) const;
  void setTrigger(std::string_view name) const;
  /// The shared approach loop's position step toward `target`, by at most `step` units.
  void stepToward(const glm::vec3& target, float step);
  /// Turns the cat's world rotation toward the level facing along (target - position).
  void faceWorld(const glm::vec3& target, float maxDegrees);
};

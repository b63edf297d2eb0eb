// Dog: sits until the chase starts, then runs at the cat (always facing it) at the speed it is
// given; when it reaches an end zone the level is won. It moves its node directly, no physics.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"

#include <string_view>

class CatController;

class Dog : public pounce::Component {
  POUNCE_COMPONENT(Dog)
 public:
  pounce::Ref<CatController> cat;
  bool isFollow = false;  ///< the dog runs every frame while set
  pounce::Ref<pounce::Animator> anim;
  pounce::Ref<pounce::Node> target;  ///< where it runs: the cat, later the end zone
  float speed = 10.0f;               ///< units per second

  void SetTarget(pounce::Ref<pounce::Node> tar);
  void SetSpeed(float s);
  void FollowCat(bool status);
  void CatCaught();
  void LoopSound();
  [[nodiscard]] static bool isPlaying(const pounce::Animator* animator, std::string_view stateName);

  void start() override;
  void update() override;
  void onTriggerEnter(pounce::Collider& other) override;

  static void reflect(pounce::Reflector<Dog>& r);

 private:
  void setBool(std::string_view name, bool value) const;
};

// Paws: on a paw's trigger collider below the cat. A strike that meets a leg (tagged "Legs")
// while the cat is striking counts a hit on the person, deepens the cut mark on that side
// and, at five hits, wins the level; a paw that meets the rope (tagged "string") catches the
// ball.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"

#include <memory>

class Paws : public pounce::Component {
  POUNCE_COMPONENT(Paws)
 public:
  int hitCount = 0;                           ///< leg hits counted by this paw
  std::shared_ptr<pounce::Material> legcutL;  ///< cut mark on the left leg; only alpha changes
  std::shared_ptr<pounce::Material> legcutR;  ///< the same on the right leg

  static constexpr float kCutStep = 0.33f;  ///< alpha added per hit on a side
  static constexpr int kHitsToWin = 5;

  void start() override;
  void onTriggerEnter(pounce::Collider& other) override;

  static void reflect(pounce::Reflector<Paws>& r);

 private:
  void strikeLeg(const pounce::Collider& leg);

  pounce::Ref<pounce::Animator> lastVictim_;  ///< the person hit last, and in which frame
  long long lastHitFrame_ = -1;
};

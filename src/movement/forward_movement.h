// ForwardMovement: runs its object straight ahead at `speed` while the level is being played,
// keeping the run animation on. Stop() ends it for the rest of the level.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"

class ForwardMovement : public pounce::Component {
  POUNCE_COMPONENT(ForwardMovement)

 public:
  static void reflect(pounce::Reflector<ForwardMovement>& r);

  float speed = 0.0f;  ///< scene units per second along the object's forward axis
  pounce::Ref<pounce::Animator> anim;
  bool move = true;  ///< cleared by Stop(); never set again

  void Stop() { move = false; }

  void update() override;
};

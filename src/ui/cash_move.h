// CashMove: one cash item of the interface's launch pool. Shown, it flies from its start
// position to the cash counter and hides itself; it credits nothing.
#pragma once

#include "engine/core/reflect.h"

#include <glm/vec3.hpp>

class CashMove : public pounce::Component {
  POUNCE_COMPONENT(CashMove)
 public:
  glm::vec3 startingPosition{0.0f};  ///< where the next flight starts

  void onEnable() override;
  void AnimateCoins();

  static void reflect(pounce::Reflector<CashMove>& r) {
    r.field("startingPosition", &CashMove::startingPosition)
        .method("AnimateCoins", &CashMove::AnimateCoins);
  }
};

// Ball: the rope toy's ball. On its second frame it is put on the line x = 8.5 of its parent
// and may no longer move along x; it stays free to swing along y and z and to turn.
#pragma once

#include "engine/core/reflect.h"

class Ball : public pounce::Component {
  POUNCE_COMPONENT(Ball)
 public:
  void start() override;
  /// Waits a frame, then locks movement along x and puts the ball on the line.
  pounce::Routine SettleOnLine();

  static constexpr float kLineX = 8.5f;  ///< local x of the line, in scene units

  static void reflect(pounce::Reflector<Ball>& /*r*/) {}
};

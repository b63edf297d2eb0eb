// MouseFlee: keeps a mouse from running into a cat that waits on its round. When the cat stands
// within `fleeDistance` ahead of the running mouse, the mouse turns about and runs its waypoints
// the other way; a cat coming from behind is not fled, so a chase that closes in catches it.
// After a turn the mouse keeps its way for `calmSeconds` of game time.
#pragma once

#include "engine/core/reflect.h"

class MouseFlee : public pounce::Component {
  POUNCE_COMPONENT(MouseFlee)
 public:
  pounce::Ref<pounce::Node> cat;
  float fleeDistance = 1.5f;  ///< units
  float calmSeconds = 1.0f;

  void update() override;
  /// Runs the waypoint round the other way, back to the waypoint the mouse came from.
  void TurnAbout();

  static void reflect(pounce::Reflector<MouseFlee>& r);

 private:
  double calm_ = 0.0;
};

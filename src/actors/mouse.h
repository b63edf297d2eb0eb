// Mouse: how the cat recognises a mouse, and how it stops one. The mouse runs by its waypoint
// follower steering its navigation agent, both platform components on the same node.
#pragma once

#include "engine/core/reflect.h"

class Mouse : public pounce::Component {
  POUNCE_COMPONENT(Mouse)
 public:
  /// Stops the mouse for the rest of the level.
  void StopMouse();
  /// Stops and switches off the follower, then the agent on the next frame.
  pounce::Routine StopNav();

  static void reflect(pounce::Reflector<Mouse>& r);
};

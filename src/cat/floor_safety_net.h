// FloorSafetyNet: sits on the cat. A cat that has dropped below `lowestHeight` for
// `graceSeconds` of game time while its level plays has left the level's floor for good, so the
// level ends as lost (the failed panel and its replay) instead of the cat falling forever.
#pragma once

#include "engine/core/reflect.h"

class FloorSafetyNet : public pounce::Component {
  POUNCE_COMPONENT(FloorSafetyNet)
 public:
  float lowestHeight = -1.0f;  ///< world height (units) below every level's floor
  float graceSeconds = 0.25f;  ///< how long the cat must stay below it (game seconds)

  void update() override;

  static void reflect(pounce::Reflector<FloorSafetyNet>& r);

 private:
  double belowFor_ = 0.0;
};

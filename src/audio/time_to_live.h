// TimeToLive: removes its node a number of seconds after its first frame.
#pragma once

#include "engine/core/reflect.h"

class TimeToLive : public pounce::Component {
  POUNCE_COMPONENT(TimeToLive)
 public:
  float LifeTime = 1.0f;  ///< seconds of game time

  void start() override { invoke("DestroyGO", LifeTime); }
  void DestroyGO() { node().destroy(); }

  static void reflect(pounce::Reflector<TimeToLive>& r) {
    r.field("LifeTime", &TimeToLive::LifeTime).method("DestroyGO", &TimeToLive::DestroyGO);
  }
};

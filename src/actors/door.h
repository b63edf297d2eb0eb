// Door: a trigger volume in a doorway. When the cat passes through it the follow camera turns
// once to look at `bed`; anything else passing leaves the camera alone.
#pragma once

#include "engine/core/reflect.h"

class Door : public pounce::Component {
  POUNCE_COMPONENT(Door)
 public:
  pounce::Ref<pounce::Node> bed;  ///< the point the camera turns to

  void onTriggerEnter(pounce::Collider& other) override;

  static void reflect(pounce::Reflector<Door>& r) { r.field("bed", &Door::bed); }
};

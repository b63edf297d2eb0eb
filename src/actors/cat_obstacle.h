// CatObstacle: a solid thing in the dog chase that makes the cat stumble. On its own side it
// only writes the name of whatever hit it to the log; the cat's reaction is the cat's.
#pragma once

#include "engine/core/reflect.h"

class CatObstacle : public pounce::Component {
  POUNCE_COMPONENT(CatObstacle)
 public:
  void onCollisionEnter(const pounce::Collision& collision) override;

  static void reflect(pounce::Reflector<CatObstacle>& /*r*/) {}
};

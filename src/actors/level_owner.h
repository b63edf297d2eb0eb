// LevelOwner: marks the owner who plays in this node's level. When the level starts it points
// the cat's `ownerAnim` at her animator, so the cat's pieces of play reach the owner in view
// rather than one in a hidden level.
#pragma once

#include "engine/core/reflect.h"

class CatController;

class LevelOwner : public pounce::Component {
  POUNCE_COMPONENT(LevelOwner)
 public:
  pounce::Ref<CatController> cat;

  void start() override;

  static void reflect(pounce::Reflector<LevelOwner>& r) { r.field("cat", &LevelOwner::cat); }
};

/*
 * Hands this node's animator to the cat at start; if either is absent, ownerAnim is left as it
 * was.
 */
#include "actors/level_owner.h"

#include "cat/cat_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace {
const pounce::ComponentRegistration<LevelOwner> levelOwnerRegistration;
}  // namespace

void LevelOwner::start() {
  if (auto* animator = getComponent<pounce::Animator>(); cat && animator) {
    cat->ownerAnim.reset(animator);
  }
}

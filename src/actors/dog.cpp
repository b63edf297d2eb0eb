/*
 * Moves the node straight toward target on each update while isFollow is set, and steers the
 * animator through its bool parameters. start() caches the animator and aims target at the cat;
 * SetTarget can redirect the run later, while the facing still follows the cat. CatCaught ends the
 * run, and reaching an EndZone calls it before the game manager is told that the level is
 * complete.
 */
#include "actors/dog.h"

#include "actors/level_markers.h"
#include "cat/cat_controller.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "game/game_manager.h"

namespace {
const pounce::ComponentRegistration<Dog> dogRegistration;
}  // namespace

void Dog::reflect(pounce::Reflector<Dog>& r) {
  r.field("cat", &Dog::cat)
      .field("isFollow", &Dog::isFollow)
      .field("speed", &Dog::speed)
      .method("SetTarget", &Dog::SetTarget)
      .method("SetSpeed", &Dog::SetSpeed)
      .method("FollowCat", &Dog::FollowCat)
      .method("CatCaught", &Dog::CatCaught)
      .method("LoopSound", &Dog::LoopSound);
}

void Dog::start() {
  anim.reset(getComponent<pounce::Animator>());
  setBool("isSitting", true);
  // With a cat assigned this replaces a target set before start(); without one the earlier target
  // stays.
  if (cat) target.reset(&cat->node());
}

void Dog::SetTarget(pounce::Ref<pounce::Node> tar) {
  target = tar;
}

void Dog::SetSpeed(float s) {
  speed = s;
}

void Dog::FollowCat(bool status) {
  isFollow = status;
  LoopSound();
}

void Dog::CatCaught() {
  setBool("isBarking", true);
  setBool("isRunning", false);
  isFollow = false;
}

void Dog::LoopSound() {
  if (GameManager::Instance) GameManager::Instance->PlaySound("Dog");
}

bool Dog::isPlaying(const pounce::Animator* animator, std::string_view stateName) {
  return animator && pounce::isPlaying(*animator, stateName);
}

void Dog::update() {
  if (!isFollow) return;
  // The flags are set again each frame until the animator reports Run. Without an animator
  // isPlaying is false and setBool does nothing, so the node still moves.
  if (!isPlaying(anim.get(), "Run")) {
    setBool("isSitting", false);
    setBool("isBarking", true);
    setBool("isRunning", true);
  }
  pounce::Node& self = node();
  if (cat) self.lookAt(cat->node().position());  // also while running to the end zone
  if (target) {
    const float step = static_cast<float>(services().time.deltaTime) * speed;
    // Scaling by deltaTime keeps the pace independent of frame rate: at speed 10 a frame of 0.02 s
    // gives a step of 0.2 units.
    self.setPosition(pounce::math::moveTowards(self.position(), target->position(), step));
  }
}

void Dog::onTriggerEnter(pounce::Collider& other) {
  if (!other.getComponent<EndZone>()) return;
  CatCaught();
  if (GameManager::Instance) GameManager::Instance->GameComplete();
}

void Dog::setBool(std::string_view name, bool value) const {
  if (anim) anim->setBool(name, value);
}

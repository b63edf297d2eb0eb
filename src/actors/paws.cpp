/*
 * Turns trigger contacts made by a node under the cat into leg strikes or a caught rope. A leg
 * counts only while the cat's animaname is one of the two attack names. strikeLeg then drops
 * repeated contacts, sets the victim's Hit trigger, adds to hitCount and raises the alpha of one
 * of two materials that start() made transparent. hitCount runs across all victims and completes
 * the level at kHitsToWin.
 */
#include "actors/paws.h"

#include "cat/cat_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/physics/collider.h"
#include "game/game_manager.h"

#include <sstream>

namespace {
const pounce::ComponentRegistration<Paws> pawsRegistration;
}  // namespace

namespace {
void setAlpha(pounce::Material* material, float alpha) {
  if (!material) return;
  // The current colour is read back first so that red, green and blue keep their values.
  glm::vec4 colour = material->color();
  colour.a = alpha;
  material->setColor(colour);
}

void raiseAlpha(pounce::Material* material, float by) {
  if (material) setAlpha(material, material->color().a + by);
}

void playSound(const std::string& name) {
  if (GameManager::Instance) GameManager::Instance->PlaySound(name);
}
}  // namespace

void Paws::reflect(pounce::Reflector<Paws>& r) {
  r.field("hitCount", &Paws::hitCount)
      .field("legcutL", &Paws::legcutL)
      .field("legcutR", &Paws::legcutR);
}

void Paws::start() {
  setAlpha(legcutL.get(), 0.0f);
  setAlpha(legcutR.get(), 0.0f);
}

void Paws::onTriggerEnter(pounce::Collider& other) {
  CatController* cat = node().getComponentInParent<CatController>();
  if (cat && other.node().compareTag("Legs") &&
      (cat->animaname == "Attack_Left" || cat->animaname == "Attack_Right")) {
    strikeLeg(other);
  }
  if (cat && other.node().compareTag("string")) cat->RopeCaught();
}

void Paws::strikeLeg(const pounce::Collider& leg) {
  pounce::Animator* victim = leg.node().getComponentInParent<pounce::Animator>();
  // A person still staggering from the last hit does not count another.
  if (victim && victim->currentStateName() == "JostledPassenger") return;
  // Nor does the other leg brushed by the same swipe before the person has had a frame to
  // stagger: one strike, one hit.
  const long long frame = services().time.frameCount;
  // Two contacts with one victim on frame 120 count once, while a different victim on that frame
  // still counts. A leg with no animator above it passes both checks, so each contact with it is a
  // hit.
  if (victim && victim == lastVictim_.get() && frame == lastHitFrame_) return;
  lastVictim_.reset(victim);
  lastHitFrame_ = frame;
  if (victim) victim->setTrigger("Hit");
  ++hitCount;
  playSound("meow");
  playSound("Grunt");

  // The sign of the leg's local x picks the material: -0.2 raises legcutL and 0.2 raises legcutR.
  // At exactly 0 the hit still counts but neither changes.
  const float x = leg.node().localPosition().x;
  std::ostringstream line;
  if (x < 0.0f) {
    line << "Left " << x;
    pounce::log::debug(line.str());
    raiseAlpha(legcutL.get(), kCutStep);
  } else if (x > 0.0f) {
    line << "Right " << x;
    pounce::log::debug(line.str());
    raiseAlpha(legcutR.get(), kCutStep);
  }

  if (hitCount >= kHitsToWin) {
    playSound("cat");
    if (GameManager::Instance) GameManager::Instance->GameComplete();
  }
}

/*
 * Drives a node's local height and sideways offset from one clock that wraps at the length of a
 * round. Each update first settles the clock, which a leap may send back to zero, then asks
 * placeAt for the pose at that time. The pose depends on the time alone, so no error builds up
 * from frame to frame.
 */
#include "actors/rope_dip.h"

#include "cat/cat_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "game/game_manager.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace {
const pounce::ComponentRegistration<RopeDip> ropeDipRegistration;
constexpr double kShakeHz = 6.0;
}  // namespace

void RopeDip::reflect(pounce::Reflector<RopeDip>& r) {
  r.field("cat", &RopeDip::cat)
      .field("highY", &RopeDip::highY)
      .range(-100, 100)
      .field("lowY", &RopeDip::lowY)
      .range(-100, 100)
      .field("highSeconds", &RopeDip::highSeconds)
      .range(0.1, 60)
      .field("shakeSeconds", &RopeDip::shakeSeconds)
      .range(0, 10)
      .field("dropSeconds", &RopeDip::dropSeconds)
      .range(0.01, 10)
      .field("downSeconds", &RopeDip::downSeconds)
      .range(0, 30)
      .field("riseSeconds", &RopeDip::riseSeconds)
      .range(0.01, 10)
      .field("shakeWidth", &RopeDip::shakeWidth)
      .range(0, 1);
}

void RopeDip::start() {
  // Only x and z are used later; the height comes from the round itself.
  rest_ = node().localPosition();
}

double RopeDip::roundSeconds() const {
  return double(highSeconds) + shakeSeconds + dropSeconds + downSeconds + riseSeconds;
}

glm::vec2 RopeDip::placeAt(double t) const {
  // Each phase subtracts the lengths before it, so the remainder is time within the current phase.
  // With the defaults, t = 4.05 leaves 1.05 after the high spell and 0.15 after the shake, half of
  // the 0.3 drop, giving height 0.5.
  double at = t - highSeconds;
  if (at < 0.0) return {highY, 0.0f};
  if (at < shakeSeconds) {
    const double side = std::sin(at * kShakeHz * 2.0 * glm::pi<double>());
    return {highY, shakeWidth * static_cast<float>(side)};
  }
  at -= shakeSeconds;
  auto between = [](float from, float to, double f) {
    return from + (to - from) * static_cast<float>(std::clamp(f, 0.0, 1.0));
  };
  if (at < dropSeconds) return {between(highY, lowY, at / dropSeconds), 0.0f};
  at -= dropSeconds;
  if (at < downSeconds) return {lowY, 0.0f};
  at -= downSeconds;
  return {between(lowY, highY, at / riseSeconds), 0.0f};
}

void RopeDip::update() {
  // The round begins with the level's play and stops at its end.
  const GameManager* game = GameManager::Instance.get();
  if (!game || !game->gameStart || game->gameEnd) return;
  // A leap begun while the rope hangs high and still starts the high spell again.
  const pounce::Animator* anim = cat ? cat->anim.get() : nullptr;
  const bool leaping = anim && anim->currentStateName() == "Jump_F 1";
  // Only the frame in which a leap begins counts, so a long leap cannot hold the clock at zero.
  if (leaping && !leaping_ && t_ < highSeconds) t_ = 0.0;
  leaping_ = leaping;

  // The remainder carries over: 6.5 in a 6.4 second round becomes 0.1.
  t_ = std::fmod(t_ + services().time.deltaTime, roundSeconds());
  const glm::vec2 place = placeAt(t_);
  // The pair holds height first, then side offset.
  node().setLocalPosition({rest_.x + place.y, place.x, rest_.z});
}

/*
 * Starts a routine that fixes the node's local x at kLineX one frame after start().
 */
#include "actors/ball.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody.h"

namespace {
const pounce::ComponentRegistration<Ball> ballRegistration;
}  // namespace

void Ball::start() {
  startRoutine(SettleOnLine());
}

pounce::Routine Ball::SettleOnLine() {
  co_await pounce::nextFrame();
  if (auto* body = getComponent<pounce::Rigidbody>()) {
    // Assigning a fresh set replaces earlier constraints instead of adding to them.
    body->constraints = pounce::RigidbodyConstraints{};
    body->constraints.freezePositionX = true;
  }
  glm::vec3 local = node().localPosition();
  local.x = kLineX;
  node().setLocalPosition(local);
}

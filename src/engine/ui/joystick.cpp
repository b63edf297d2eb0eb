/*
 * Turns a drag, or the input service's stick when there is no drag, into a direction and moves the
 * knob to show it. Pointer events set the drag state and the stored axes, update() moves the knob
 * only between drags, and release() undoes everything for pointer up, cancel and disable alike.
 * Geometry is measured afresh in screen pixels on each use, so a moved or rescaled ring is
 * followed.
 */
#include "engine/ui/joystick.h"

#include "engine/core/node.h"
#include "engine/core/services.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

namespace pounce {

void Joystick::reflect(Reflector<Joystick>& r) {
  r.inherit<Selectable>()
      .field("background", &Joystick::background)
      .field("handle", &Joystick::handle)
      .field("handleRange", &Joystick::handleRange)
      .range(0, 4)
      .field("deadZone", &Joystick::deadZone)
      .range(0, 1)
      .field("floating", &Joystick::floating);
}

glm::vec2 Joystick::direction() const {
  if (!isActiveAndEnabled()) {
    return glm::vec2(0.0f);
  }
  if (dragging_) {
    return drag_;
  }
  return glm::clamp(services().input.stick(), glm::vec2(-1.0f), glm::vec2(1.0f));
}

float Joystick::horizontal() const {
  return direction().x;
}
float Joystick::vertical() const {
  return direction().y;
}

Joystick::Reach Joystick::reach() const {
  if (const RectTransform* ring = background.get()) {
    const PixelRect r = ring->screenRect();
    return {rectPoint(r, glm::vec2(0.5f)), 0.5f * r.width()};
  }
  const RectTransform* own = getComponent<RectTransform>();
  if (!own) {
    // With no rectangle to measure, the radius of 0 makes pointerDrag read zero instead of
    // dividing by it.
    return {glm::vec2(node().position()), 0.0f};
  }
  const PixelRect r = own->screenRect();
  return {rectPoint(r, glm::vec2(0.5f)), 0.5f * std::min(r.width(), r.height())};
}

void Joystick::placeHandle(glm::vec2 axes) {
  RectTransform* knob = handle.get();
  if (!knob) {
    return;
  }
  const Reach at = reach();
  const glm::vec2 want = at.centre + axes * at.radius * handleRange;
  const glm::vec3 pos = knob->node().position();
  // The knob's pivot may sit off its centre: move by the centre's offset.
  const glm::vec2 delta = want - knob->screenPoint();
  // Moves under about a ten-thousandth of a pixel are skipped, so a resting knob is not
  // repositioned every frame by rounding.
  if (glm::dot(delta, delta) > 1e-8f) {
    knob->node().setPosition(pos + glm::vec3(delta, 0.0f));
  }
}

void Joystick::pointerDown(glm::vec2 screen) {
  dragging_ = true;
  if (RectTransform* ring = background.get(); ring && floating) {
    Node& n = ring->node();
    ringHome_ = n.localPosition();
    // Shifts by the distance from the ring's centre, not straight to the pointer, so a ring with
    // an off-centre pivot still lands centred under it.
    n.setPosition(n.position() + glm::vec3(screen - reach().centre, 0.0f));
  }
  pointerDrag(screen);
}

void Joystick::pointerDrag(glm::vec2 screen) {
  const Reach at = reach();
  glm::vec2 d = at.radius > 0.0f ? (screen - at.centre) / at.radius : glm::vec2(0.0f);
  const float len = glm::length(d);
  // Longer drags keep their direction at length 1: with a radius of 100, a drag 150 to the right
  // gives 1.5, then 1. The dead zone cuts off without rescaling, so at 0.2 a drag of 0.3 still
  // reads 0.3.
  if (len > 1.0f) {
    d /= len;
  }
  if (len < deadZone) {
    d = glm::vec2(0.0f);
  }
  drag_ = d;
  placeHandle(d);
}

void Joystick::pointerUp(glm::vec2 /*screen*/, bool /*over*/) {
  release();
}

void Joystick::release() {
  // Without a drag, ringHome_ may not hold the ring's place, and restoring it would misplace the
  // ring.
  if (!dragging_) {
    return;
  }
  dragging_ = false;
  drag_ = glm::vec2(0.0f);
  if (RectTransform* ring = background.get(); ring && floating) {
    ring->node().setLocalPosition(ringHome_);
  }
  // Comes after the ring is back, because the knob is centred on wherever the ring is now.
  placeHandle(glm::vec2(0.0f));
}

void Joystick::update() {
  if (!dragging_) {
    placeHandle(direction());
  }
}

void Joystick::onDisable() {
  Selectable::onDisable();
  release();
}

}  // namespace pounce

/*
 * Derives a scale from the screen size and the reference resolution, writes it to the canvas node
 * and lays out the tree below. fit does this in one pass, while enabling and disabling enter the
 * canvas in the UiSystem and take it out.
 */
#include "engine/ui/canvas.h"

#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace pounce {

void Canvas::reflect(Reflector<Canvas>& r) {
  r.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .range(0, 1)
      .field("expand", &Canvas::expand)
      .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
    return 1.0f;
  }
  // Blending logarithms makes opposite ratios cancel: at match 0.5, twice the width and half the
  // height give 1 and -1, so a scale of 1, where a plain average would give 1.25.
  const float byWidth = std::log2(screen.x / reference.x);
  const float byHeight = std::log2(screen.y / reference.y);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::expandScaleFor(glm::vec2 screen, glm::vec2 reference) {
  // The smaller ratio keeps the whole reference area on screen: 1600x600 against 800x600 gives
  // min(2, 1) = 1.
  return std::min(scaleFactorFor(screen, reference, 0.0f), scaleFactorFor(screen, reference, 1.0f));
}

void Canvas::fit(glm::vec2 screen) {
  screen_ = screen;
  scale_ = expand ? expandScaleFor(screen, referenceResolution)
                  : scaleFactorFor(screen, referenceResolution, matchWidthOrHeight);
  Node& n = node();
  // Each setter runs only when its value differs, so refitting to an unchanged screen leaves the
  // node's transform untouched.
  if (n.localPosition() != glm::vec3(0.0f)) {
    n.setLocalPosition(glm::vec3(0.0f));
  }
  if (n.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    n.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  if (n.localScale() != glm::vec3(scale_, scale_, 1.0f)) {
    n.setLocalScale(glm::vec3(scale_, scale_, 1.0f));
  }
  layout_.layOut(n, rect());
}

void Canvas::onEnable() {
  if (auto* ui = services().find<UiSystem>()) {
    ui->addCanvas(*this);
  }
}

void Canvas::onDisable() {
  if (auto* ui = services().find<UiSystem>()) {
    ui->removeCanvas(*this);
  }
}

}  // namespace pounce

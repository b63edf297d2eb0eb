/*
 * Writes the screen's safe rectangle into the panel's anchors as fractions of the whole screen.
 * awake fits the panel on its own node once; after that each fixedUpdate compares the area with
 * the last one and writes only when it differs.
 */
#include "ui/safe_area.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/render/screen.h"

namespace {
const pounce::ComponentRegistration<SafeArea> safeAreaRegistration;
}  // namespace

namespace {
const pounce::Screen& screenOf(const pounce::Component& c) {
  static const pounce::Screen fallback;  // headless runs without a window use the default size
  const pounce::Screen* s = c.services().find<pounce::Screen>();
  return s ? *s : fallback;
}
}  // namespace

void SafeArea::awake() {
  Panel.reset(node().getComponent<pounce::RectTransform>());
  Refresh();
}

glm::vec2 SafeArea::screenSize() const {
  const pounce::Screen& s = screenOf(*this);
  return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

glm::vec4 SafeArea::GetSafeArea() const {
  const pounce::PixelRect r = screenOf(*this).safeArea();
  return {r.min.x, r.min.y, r.width(), r.height()};
}

void SafeArea::Refresh() {
  const glm::vec4 area = GetSafeArea();
  if (area != LastSafeArea) ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(const glm::vec4& r) {
  LastSafeArea = r;
  if (!Panel) return;
  const glm::vec2 size = screenSize();
  // On a 1000 × 2000 screen, an area starting at y = 100 with height 1800 gives vertical anchors
  // of 0.05 and 0.95.
  Panel->anchorMin = {r.x / size.x, r.y / size.y};
  Panel->anchorMax = {(r.x + r.z) / size.x, (r.y + r.w) / size.y};
}

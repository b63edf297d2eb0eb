// SafeArea: keeps an interface panel inside the part of the screen that notches and rounded
// corners leave free, re-fitting it when that area changes (a rotation, a resize).
#pragma once

#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

#include <glm/vec4.hpp>

class SafeArea : public pounce::Component {
  POUNCE_COMPONENT(SafeArea)
 public:
  pounce::Ref<pounce::RectTransform> Panel;
  glm::vec4 LastSafeArea{0.0f};  ///< x, y, width, height in pixels, lower-left origin

  void awake() override;
  void fixedUpdate() override { Refresh(); }
  void Refresh();
  void ApplySafeArea(const glm::vec4& r);
  /// The screen's current safe area as x, y, width, height.
  [[nodiscard]] glm::vec4 GetSafeArea() const;

  static void reflect(pounce::Reflector<SafeArea>& r) { r.method("Refresh", &SafeArea::Refresh); }

 private:
  [[nodiscard]] glm::vec2 screenSize() const;
};

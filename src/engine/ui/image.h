// Image: a filled rectangle in a colour over its RectTransform (a panel, a button face, a bar),
// with optional rounded corners. Drawn before the node's children, which sit on top of it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

#include <glm/vec4.hpp>

namespace pounce {

class Image final : public Component {
  POUNCE_COMPONENT(Image)

 public:
  static void reflect(Reflector<Image>& r) {
    r.field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("cornerRadius", &Image::cornerRadius)
        .range(0, 10000);
  }

  glm::vec4 color{1.0f};      ///< rgba 0..1; alpha 0 draws nothing but still takes the pointer
  bool raycastTarget = true;  ///< takes the pointer, so controls under it do not get it
  float cornerRadius = 0.0f;  ///< in reference units; half the shorter side makes a pill or a disc
};

}  // namespace pounce

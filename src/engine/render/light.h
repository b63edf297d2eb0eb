// Light: the scene's one directional light (the first enabled one on an active node). It
// shines along its node's +z; `ambientColor` lights every surface evenly besides. With no
// light the renderer uses a soft light from above and in front.
//
// ShadowCaster: marks a node (a character) that gets a soft dark disc on the surface below
// it: the highest mesh top under the node's position, or the ground at y = 0. The disc fades
// as the node rises, and is gone `maxDistance` above the surface.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

#include <glm/vec4.hpp>

namespace pounce {

class Light : public Component {
  POUNCE_COMPONENT(Light)

 public:
  static void reflect(Reflector<Light>& r);

  glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};         ///< rgba 0..1
  float intensity = 1.0f;                            ///< multiplies color, usually 0..2
  glm::vec4 ambientColor{0.38f, 0.4f, 0.46f, 1.0f};  ///< light from everywhere, rgba 0..1
};

class ShadowCaster : public Component {
  POUNCE_COMPONENT(ShadowCaster)

 public:
  static void reflect(Reflector<ShadowCaster>& r);

  float radius = 0.4f;       ///< of the disc, metres
  float strength = 0.55f;    ///< darkness at the centre, 0..1
  float maxDistance = 3.0f;  ///< metres above the surface where the disc has faded away
};

}  // namespace pounce

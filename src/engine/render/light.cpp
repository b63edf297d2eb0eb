/*
 * Tells the Reflector the fields of both components by name; each range() follows the field it
 * limits, so move the two together when reordering.
 */
#include "engine/render/light.h"

namespace pounce {

void Light::reflect(Reflector<Light>& r) {
  r.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .range(0.0, 100.0)
      .field("ambientColor", &Light::ambientColor);
}

void ShadowCaster::reflect(Reflector<ShadowCaster>& r) {
  r.field("radius", &ShadowCaster::radius)
      .range(0.0, 100.0)
      .field("strength", &ShadowCaster::strength)
      .range(0.0, 1.0)
      .field("maxDistance", &ShadowCaster::maxDistance)
      .range(0.0, 1000.0);
}

}  // namespace pounce

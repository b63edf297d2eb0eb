// ParticleManager: bursts a randomly chosen hit effect near one of several points, as a child
// of the interface canvas so it draws with the interface. The scene calls PlayHitEffect.
#pragma once

#include "engine/core/prefab.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"

#include <memory>
#include <vector>

class ParticleManager : public pounce::Component {
  POUNCE_COMPONENT(ParticleManager)

 public:
  static void reflect(pounce::Reflector<ParticleManager>& r);

  std::vector<pounce::Ref<pounce::Node>> positions;  ///< points near which effects appear
  std::vector<std::shared_ptr<const pounce::Prefab>>
      hitEffects;                              ///< effect templates to choose from
  pounce::Ref<pounce::Canvas> ssCameraCanvas;  ///< parent of the spawned effects

  /// Copies a random effect to within one unit (horizontally) of a random point. With no
  /// effect or no point it logs a warning and spawns nothing.
  void PlayHitEffect();
};

/*
 * Hands the module's component types to the registry in one chain of calls.
 */
#include "engine/core/registry.h"
#include "engine/render/render.h"

namespace pounce {

void registerRenderComponents(ComponentRegistry& registry) {
  registry.add<MeshRenderer>().add<Camera>().add<Light>().add<ShadowCaster>().add<ParticleEffect>();
}

}  // namespace pounce

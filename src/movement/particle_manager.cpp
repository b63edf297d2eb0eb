/*
 * Draws one effect and one point at random, then places a copy of the effect around that point,
 * under the canvas when one is set.
 */
#include "movement/particle_manager.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"

#include <fmt/format.h>

namespace {
const pounce::ComponentRegistration<ParticleManager> particleManagerRegistration;
}  // namespace

void ParticleManager::reflect(pounce::Reflector<ParticleManager>& r) {
  r.field("positions", &ParticleManager::positions)
      .field("hitEffects", &ParticleManager::hitEffects)
      .field("ssCameraCanvas", &ParticleManager::ssCameraCanvas)
      .method("PlayHitEffect", &ParticleManager::PlayHitEffect);
}

void ParticleManager::PlayHitEffect() {
  if (hitEffects.empty() || positions.empty()) {
    pounce::log::warning(fmt::format(
        "ParticleManager: [{}] no hit effects or no positions; nothing is spawned", node().path()));
    return;
  }
  pounce::Random& random = services().random;
  // The upper bound is included, hence the - 1: three effects give 0 to 2. The empty check above
  // keeps it from becoming -1.
  const int e = random.rangeInclusive(0, static_cast<int>(hitEffects.size()) - 1);
  const int p = random.rangeInclusive(0, static_cast<int>(positions.size()) - 1);
  const glm::vec2 disc = random.insideUnitCircle();
  const pounce::Node* point = positions[p].get();
  // A chosen slot may itself be empty; this call then spawns nothing.
  if (!hitEffects[e] || !point) return;
  // The disc's y becomes z, so the copy keeps the point's height.
  const glm::vec3 at = point->position() + glm::vec3(disc.x, 0.0f, disc.y);
  pounce::Node* canvas = ssCameraCanvas ? &ssCameraCanvas->node() : nullptr;
  pounce::Node& copy = hitEffects[e]->instantiate(scene(), canvas);
  copy.setPosition(at);
  copy.setRotation(glm::quat(1, 0, 0, 0));
}

/*
 * Fills the caller's component registry and asset library, area by area, with what scene files can
 * use. Navigation is handed both, while the other areas register components and asset loaders in
 * separate calls.
 */
#include "engine/app/engine_components.h"

#include "engine/anim/anim.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"

namespace pounce {

void registerEngineComponents(ComponentRegistry& registry, AssetLibrary& assets) {
  registry.add<AudioSource>().add<AudioListener>();
  registerAnimationComponents(registry);
  registerPhysicsComponents(registry);
  registerRenderComponents(registry);
  addUiComponents(registry);
  registry.add<TweenAnimation>();
  registerNavComponents(registry, assets);
  // The lambda captures nothing, so the loader can outlive this call.
  assets.addLoader<AudioClip>([](const std::filesystem::path& file, std::string& error) {
    return AudioClip::load(file, error);
  });
  registerAnimationAssets(assets);
  assets.addLoader<Material>(loadMaterial);
}

}  // namespace pounce

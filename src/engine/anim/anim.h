// Animation: state machines and clips that move the nodes of the scene.
//
// - AnimationClip: keyframe tracks (position, rotation, scale) on nodes below the animated one,
//   and events that call a by-name method of the animated node's components at a clip time.
// - AnimatorController: parameters, states and transitions of layer 0, read from JSON assets.
// - Animator: runs a controller on its node; parameters by name, current state and normalized
//   time, and isPlaying(animator, state).
// - Animation: the legacy player of one clip while it is enabled.
// - AnimationSystem: advances them all in the frame's animation phase; provide it as a service.
//
// The file formats are described in docs/animation.md. The app registers the two file loaders
// with the scene's asset library (registerAnimationAssets) and the two components with the
// registry.
#pragma once

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/registry.h"
#include "engine/scene/asset_library.h"

namespace pounce {

/// Lets `assets` load controller and clip files; the clips a controller names resolve through it.
inline void registerAnimationAssets(AssetLibrary& assets) {
  assets.addLoader<AnimatorController>(
      [&assets](const std::filesystem::path& file, std::string& error) {
        return loadAnimatorController(assets, file, error);
      });
  assets.addLoader<AnimationClip>([&assets](const std::filesystem::path& file, std::string& error) {
    return loadAnimationClip(assets, file, error);
  });
}

/// Adds Animator and Animation to the component types scene files may name.
inline void registerAnimationComponents(ComponentRegistry& registry) {
  registry.add<Animator>().add<Animation>();
}

}  // namespace pounce

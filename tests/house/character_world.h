// The characters' templates copied into one small headless scene over the real engine services
// (the animators run with the frame loop), with helpers that drive a character's animator and
// wait for the states the game looks for.
#pragma once

#include "engine/anim/anim.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/scene/asset_library.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pounce::testing {

/// Counts the animation events the characters' clips raise: the end of the cat's strikes and
/// the dog's bark.
class AnimationEventCounter : public Component {
  POUNCE_COMPONENT(AnimationEventCounter)

 public:
  static void reflect(Reflector<AnimationEventCounter>& r) {
    r.method("ResetAnim", &AnimationEventCounter::ResetAnim)
        .method("LoopSound", &AnimationEventCounter::LoopSound);
  }
  void ResetAnim() { ++resetAnims; }
  void LoopSound() { ++barks; }
  int resetAnims = 0;
  int barks = 0;
};

class CharacterWorld {
 public:
  /// Every character, each at its own spot: /Cat, /Owner, /Sleeper (the owner in bed), /Person,
  /// /Dog, /Mouse.
  CharacterWorld();

  [[nodiscard]] Node& node(const std::string& path);
  [[nodiscard]] Animator& animator(const std::string& path);
  [[nodiscard]] std::string state(const std::string& path) {
    return std::string(animator(path).currentStateName());
  }
  /// Frames until the animator at `path` is in `name` (not fading out of it); the seconds it
  /// took, or a failure and a negative number when it is not there within `limit` seconds.
  double until(const std::string& path, std::string_view name, double limit = 3.0);
  void seconds(double s) { world.seconds(s); }
  [[nodiscard]] std::vector<std::string> warnings() const { return world.warnings(); }

  ComponentRegistry registry;
  AssetLibrary assets;
  GameWorld world;
};

}  // namespace pounce::testing

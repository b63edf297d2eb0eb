// AnimationSystem: advances every enabled Animator and legacy Animation once per frame, in the
// frame's animation phase (after updates and routines, before late updates). Provide it as a
// service before the scene wakes; the components find it and register while they are enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/system.h"

#include <cstddef>
#include <vector>

namespace pounce {

/// A component the animation system advances: registers itself on enable, leaves on disable.
class AnimatedComponent : public Component {
 public:
  /// Moves playback on by `dt` game seconds, writes the pose and fires the events passed.
  virtual void advance(double dt) = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
  /// Runs on every enable, before the component joins the system.
  virtual void restart() {}

 private:
  bool warnedNoSystem_ = false;
};

class AnimationSystem final : public System {
 public:
  /// Advances, in the order they were enabled, the components registered when the phase began.
  void animate(Scene& scene, double dt) override;
  void sceneUnloading(Scene& scene) override;

  void add(AnimatedComponent& component);
  /// Safe during animate (an animation event may switch animators off).
  void remove(AnimatedComponent& component);
  [[nodiscard]] std::size_t size() const noexcept;

 private:
  std::vector<AnimatedComponent*> playing_;  // null: removed during a walk
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace pounce

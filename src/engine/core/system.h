// System: an engine module that takes part in the frame (physics, tweens, animators, audio,
// rendering, input). The frame loop calls every system at its phases, in registration order.
#pragma once

namespace pounce {

class Scene;

class System {
 public:
  virtual ~System() = default;
  /// Phase 1: platform events become input state.
  virtual void beginFrame(Scene& /*scene*/) {}
  /// Phase 2: a new scene has been built and woken (the old one is gone).
  virtual void sceneLoaded(Scene& /*scene*/) {}
  /// Phase 2: the scene is about to be destroyed whole.
  virtual void sceneUnloading(Scene& /*scene*/) {}
  /// Phase 4, after the fixed updates of each step: advance by `dt` game seconds and
  /// deliver contact events.
  virtual void fixedStep(Scene& /*scene*/, double /*dt*/) {}
  /// Phase 7: advance by the frame's game time (tweens, then animators).
  virtual void animate(Scene& /*scene*/, double /*dt*/) {}
  /// Phase 9: draw the frame (desktop and offscreen only).
  virtual void render(Scene& /*scene*/) {}
  /// Phase 10, after end-of-frame routines and removals: commit, mix audio, and the like.
  virtual void endFrame(Scene& /*scene*/, double /*dt*/) {}
};

}  // namespace pounce

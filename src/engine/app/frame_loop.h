// FrameLoop: one thread, one frame at a time, in the documented order:
//  1 input  2 requested scene load  3 starts  4 fixed steps (fixed updates, physics, contacts)
//  5 updates  6 routines and delayed calls  7 tweens and animators  8 late updates
//  9 render  10 end-of-frame routines, removals, commits.
// While the game is paused (Time::paused) a frame runs only 1, the paused updates, 9 and the
// removals and commits of 10.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/core/system.h"

#include <functional>
#include <memory>
#include <vector>

namespace pounce {

class FrameLoop {
 public:
  /// Builds scene `index` into the empty scene; returns false (having reported why) on failure.
  using SceneBuilder = std::function<bool(Scene& scene, int index)>;

  explicit FrameLoop(SceneBuilder builder);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;
  ~FrameLoop();

  [[nodiscard]] Services& services() noexcept { return services_; }
  [[nodiscard]] Scene* scene() noexcept { return scene_.get(); }
  /// Systems are called in the order added; they must outlive the loop's scenes.
  void addSystem(System& system) { systems_.push_back(&system); }

  /// Loads a scene at once (before the first frame); false when it could not be built.
  bool load(int index);
  /// Destroys the scene now (before the systems it uses go away).
  void unload();
  /// Runs one frame of `realSeconds` (scaled by the time scale into game time).
  void frame(double realSeconds);
  /// The application quits: every component hears it, then the frame's end work runs.
  void quit();
  /// The application goes to the background (true) or comes back (false).
  void pause(bool paused);
  /// Most fixed steps one frame may run; a long hitch drops the rest of the backlog.
  int maxFixedStepsPerFrame = 8;

 private:
  bool replaceScene(int index);
  void endFrame(double dt);
  /// A frame while Time::paused: input (already read), paused updates, render, removals and
  /// commits; nothing that moves the game on.
  void pausedFrame(Scene& scene);

  SceneBuilder builder_;
  Services services_;
  std::unique_ptr<Scene> scene_;
  std::vector<System*> systems_;
  double fixedAccumulator_ = 0.0;
};

}  // namespace pounce

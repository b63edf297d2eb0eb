// Time: frame time, game time and the time scale, as the frame loop advances them.
#pragma once

namespace pounce {

struct Time {
  double deltaTime = 0.0;  ///< game seconds of this frame (fixed step length inside fixed updates)
  double unscaledDeltaTime = 0.0;  ///< real seconds of this frame
  double time = 0.0;               ///< game seconds since the scene set started
  double unscaledTime = 0.0;       ///< real seconds since start
  double timeScale = 1.0;          ///< 0 pauses game time; 1 is normal speed
  double fixedDeltaTime = 0.02;    ///< game seconds per fixed step (50 per second)
  double fixedTime = 0.0;          ///< game time of the latest fixed step
  long long frameCount = 0;        ///< frames begun so far, starting at 1 for the first frame
  bool inFixedStep = false;        ///< true while fixed updates and the physics step run
  /// The game is paused (the pause panel is up): from the next frame game time, fixed steps,
  /// updates, routines, delayed calls, tweens, animators and sound wait; the interface still
  /// takes input and components that ask for it (Component::updatesWhilePaused) still update.
  /// A scene load ends the pause.
  bool paused = false;
};

}  // namespace pounce

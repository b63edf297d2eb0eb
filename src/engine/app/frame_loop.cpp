#include "engine/app/frame_loop.h"

#include "engine/core/log.h"

#include <fmt/format.h>

namespace pounce {

FrameLoop::FrameLoop(SceneBuilder builder) : builder_(std::move(builder)) {
  services_.makeCurrent();
  services_.events.setStampSource([this] {
    return EventStream::Stamp{services_.time.frameCount, services_.time.time};
  });
}

FrameLoop::~FrameLoop() {
  unload();
}

void FrameLoop::unload() {
  if (!scene_) return;
  const CurrentServices current(services_);
  for (System* s : systems_) s->sceneUnloading(*scene_);
  scene_.reset();
}

bool FrameLoop::replaceScene(int index) {
  unload();
  auto next = std::make_unique<Scene>(services_);
  if (!builder_(*next, index)) return false;
  scene_ = std::move(next);
  services_.time.paused = false;
  scene_->wake();
  for (System* s : systems_) s->sceneLoaded(*scene_);
  return true;
}

bool FrameLoop::load(int index) {
  const CurrentServices current(services_);
  return replaceScene(index);
}

void FrameLoop::frame(double realSeconds) {
  const CurrentServices current(services_);
  services_.events.flushPosted();
  Time& t = services_.time;
  t.frameCount += 1;
  t.unscaledDeltaTime = realSeconds;
  t.unscaledTime += realSeconds;
  // Read once: a resume asked for during this frame's input takes effect from the next one.
  const bool paused = t.paused;
  t.deltaTime = paused ? 0.0 : realSeconds * t.timeScale;
  t.time += t.deltaTime;

  // 1. Input.
  if (scene_) {
    for (System* s : systems_) s->beginFrame(*scene_);
  }
  // 2. A scene load asked for during the previous frame.
  if (auto index = services_.scenes.take()) {
    if (!replaceScene(*index)) {
      log::error(fmt::format("app: scene {} could not be built; the game stops here", *index));
      scene_.reset();
    }
  }
  if (!scene_) return;
  Scene& scene = *scene_;
  if (paused && t.paused) {  // a scene loaded this frame is no longer paused
    pausedFrame(scene);
    return;
  }
  // 3. Starts.
  scene.runStarts();
  // 4. Fixed steps, with game time read as the step's time.
  fixedAccumulator_ += t.deltaTime;
  const double frameDelta = t.deltaTime;
  const double frameTime = t.time;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && steps < maxFixedStepsPerFrame) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    ++steps;
    t.inFixedStep = true;
    services_.input.beginFixedStep();
    t.deltaTime = t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    scene.runFixedUpdates();
    for (System* s : systems_) s->fixedStep(scene, t.fixedDeltaTime);
    services_.input.endFixedStep();
    t.inFixedStep = false;
  }
  if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = 0.0;
  t.deltaTime = frameDelta;
  t.time = frameTime;
  // 5. Updates.
  scene.runUpdates();
  // 6. Routines and delayed calls that are due.
  scene.routines().resumeTimed();
  scene.runDue(t.time);
  // 7. Tweens, then animators.
  for (System* s : systems_) s->animate(scene, t.deltaTime);
  // 8. Late updates.
  scene.runLateUpdates();
  // 9. Render.
  for (System* s : systems_) s->render(scene);
  // 10. End of frame.
  endFrame(t.deltaTime);
}

void FrameLoop::pausedFrame(Scene& scene) {
  scene.runPausedUpdates();
  for (System* s : systems_) s->render(scene);
  scene.removeDestroyed();
  for (System* s : systems_) s->endFrame(scene, 0.0);
}

void FrameLoop::endFrame(double dt) {
  Scene& scene = *scene_;
  scene.routines().resumeEndOfFrame();
  scene.removeDestroyed();
  for (System* s : systems_) s->endFrame(scene, dt);
}

void FrameLoop::quit() {
  if (!scene_) return;
  const CurrentServices current(services_);
  scene_->broadcastQuit();
  endFrame(0.0);
}

void FrameLoop::pause(bool paused) {
  const CurrentServices current(services_);
  if (scene_) scene_->broadcastPause(paused);
}

}  // namespace pounce

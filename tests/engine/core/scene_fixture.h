// A headless scene with the services it needs, and helpers to step its frame phases.
#pragma once

#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

#include <memory>
#include <string>
#include <vector>

namespace pounce::testing {

struct SceneFixture {
  Services services;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(services);

  /// One frame of the core phases at a fixed frame time.
  void step(double dt = 1.0 / 60.0) {
    services.time.frameCount += 1;
    services.time.deltaTime = dt;
    services.time.time += dt;
    scene->runStarts();
    scene->runUpdates();
    scene->routines().resumeTimed();
    scene->runDue(services.time.time);
    scene->runLateUpdates();
    scene->routines().resumeEndOfFrame();
    scene->removeDestroyed();
  }
  void stepFor(double seconds, double dt = 1.0 / 60.0) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) step(dt);
  }
};

}  // namespace pounce::testing

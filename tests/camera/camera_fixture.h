// A headless frame loop over a real physics world, with a scene built in code per test.
#pragma once

#include "engine/app/frame_loop.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace camera_testing {

class CameraFixture : public ::testing::Test {
 protected:
  CameraFixture() {
    loop_.services().provide(&physics);
    loop_.addSystem(physics);
  }

  /// Builds the scene with `build` and wakes it, as a scene load does.
  void load(std::function<void(pounce::Scene&)> build) {
    build_ = std::move(build);
    ASSERT_TRUE(loop_.load(0));
  }
  /// Frames of `dt` seconds (at the default 1/60 no frame runs two fixed steps).
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      loop_.frame(dt);
    }
  }
  /// Frames of one fixed step each.
  void physicsSteps(int n) { frames(n, loop_.services().time.fixedDeltaTime); }

  [[nodiscard]] pounce::Scene& scene() { return *loop_.scene(); }
  [[nodiscard]] pounce::Node& at(std::string_view path) {
    pounce::Node* n = scene().find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }

  pounce::PhysicsWorld physics;  // declared before the loop: it outlives the scenes

 private:
  std::function<void(pounce::Scene&)> build_;
  pounce::FrameLoop loop_{[this](pounce::Scene& s, int) {
    build_(s);
    return true;
  }};
};

}  // namespace camera_testing

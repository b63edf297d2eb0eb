// A frame loop over a scene built in code with a GameManager, the animation system, and a
// pointer that the test moves between frames (input edges last one frame, as on a device).
#pragma once

#include "engine/anim/animation_system.h"
#include "engine/app/frame_loop.h"
#include "game/game_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pounce::testing {

inline constexpr double kFrame = 1.0 / 60.0;

struct MovementFixture : ::testing::Test {
  std::function<void(Scene&)> build = [](Scene&) {};
  AnimationSystem animation;  // declared first: systems outlive the loop
  FrameLoop loop{[this](Scene& s, int) {
    game = &s.createNode("GameManager").addComponent<GameManager>();
    build(s);
    return true;
  }};
  GameManager* game = nullptr;

  MovementFixture() {
    loop.services().provide(&animation);
    loop.addSystem(animation);
  }

  void load(std::function<void(Scene&)> builder) {
    build = std::move(builder);
    loop.load(0);
  }
  Scene& scene() { return *loop.scene(); }
  Input& input() { return loop.services().input; }

  /// One frame of `dt`, after `act` has changed the pointer.
  void frame(const std::function<void(Input&)>& act = {}, double dt = kFrame) {
    input().beginFrame();
    if (act) act(input());
    loop.frame(dt);
  }
  void down(float x, float y = 0.0f, double dt = kFrame) {
    frame([=](Input& in) { in.press({x, y}); }, dt);
  }
  void drag(float x, float y = 0.0f, double dt = kFrame) {
    frame([=](Input& in) { in.moveTo({x, y}); }, dt);
  }
  void up(double dt = kFrame) {
    frame([](Input& in) { in.release(); }, dt);
  }
};

}  // namespace pounce::testing

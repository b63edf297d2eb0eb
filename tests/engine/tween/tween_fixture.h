// A frame loop with a tween system and a scene built in code, stepped at 60 frames per second.
#pragma once

#include "engine/app/frame_loop.h"
#include "engine/tween/tweening.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pounce::testing {

inline constexpr double kFrame = 1.0 / 60.0;

struct TweenFixture : ::testing::Test {
  std::function<void(Scene&)> build = [](Scene&) {};
  std::unique_ptr<TweenSystem> tweens;  // declared first: systems outlive the loop
  FrameLoop loop{[this](Scene& s, int) {
    build(s);
    return true;
  }};

  TweenFixture() {
    tweens = std::make_unique<TweenSystem>(loop.services());
    loop.addSystem(*tweens);
    loop.load(0);
  }

  /// Builds a fresh scene with `builder` (components made there wake with the scene).
  void reload(std::function<void(Scene&)> builder) {
    build = std::move(builder);
    loop.load(0);
  }
  Scene& scene() { return *loop.scene(); }
  Node& node(const std::string& name) { return scene().createNode(name); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop.frame(kFrame);
  }
  [[nodiscard]] long long frame() { return loop.services().time.frameCount; }
  /// The first frame (counted from the current one) whose game time reaches `seconds` from now.
  [[nodiscard]] long long frameAt(double seconds) {
    return frame() + static_cast<long long>(std::ceil(seconds * 60.0 - 1e-6));
  }
};

/// Notes an event with the frame it happened in.
struct EventLog {
  std::vector<std::string> events;
  void note(const std::string& what, long long frame) {
    events.push_back(fmt::format("{}@{}", what, frame));
  }
};

}  // namespace pounce::testing

// A headless scene stepped through the frame's phases in the frame loop's order, with the
// animation system in phase 7; a component that records the animation events it receives; and
// a capture of warning lines.
#pragma once

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pounce::testing {

/// Frames of 1/16 s: clip times in the tests add up exactly.
inline constexpr double kDt = 1.0 / 16.0;

/// Receives animation events by name and remembers each call.
class EventRecorder : public Component {
  POUNCE_COMPONENT(EventRecorder)

 public:
  static void reflect(Reflector<EventRecorder>& r) {
    r.method("OnStrike", &EventRecorder::OnStrike)
        .method("Step", &EventRecorder::Step)
        .method("Say", &EventRecorder::Say);
  }
  void OnStrike() { calls.emplace_back("OnStrike"); }
  void Step(double n) { calls.push_back("Step " + std::to_string(static_cast<int>(n))); }
  void Say(std::string text) { calls.push_back("Say " + text); }
  [[nodiscard]] int count(std::string_view call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
};

/// Warning lines written while it exists.
class WarningCapture {
 public:
  WarningCapture() {
    log::setConsole(false);
    log::setListener([this](log::Level level, std::string_view text) {
      if (level == log::Level::Warning) lines.emplace_back(text);
    });
  }
  ~WarningCapture() {
    log::setListener({});
    log::setConsole(true);
  }
  [[nodiscard]] int containing(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  std::vector<std::string> lines;
};

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() { services.provide(&system); }
  ~AnimTest() override {
    if (scene_) system.sceneUnloading(*scene_);
    scene_.reset();
  }

  /// Builds the scene with `build` and wakes it, as a scene load does.
  void load(const std::function<void(Scene&)>& build) {
    scene_ = std::make_unique<Scene>(services);
    build(*scene_);
    scene_->wake();
    system.sceneLoaded(*scene_);
  }
  /// Frames of `dt` game seconds: starts, updates, routines and delayed calls, animation,
  /// late updates, end of frame.
  void frames(int n, double dt = kDt) {
    Time& t = services.time;
    for (int i = 0; i < n; ++i) {
      t.frameCount += 1;
      t.deltaTime = dt;
      t.time += dt;
      scene_->runStarts();
      scene_->runUpdates();
      scene_->routines().resumeTimed();
      scene_->runDue(t.time);
      system.animate(*scene_, dt);
      scene_->runLateUpdates();
      scene_->routines().resumeEndOfFrame();
      scene_->removeDestroyed();
    }
  }
  [[nodiscard]] Scene& scene() { return *scene_; }

  /// A controller from JSON text (clips written inline); fails the test when it does not load.
  static std::shared_ptr<AnimatorController> controllerFrom(const std::string& text) {
    std::string error;
    auto c = parseAnimatorController(text, "test.json", error);
    EXPECT_NE(c, nullptr) << error;
    return c;
  }

  AnimationSystem system;  // declared first: it outlives the scene
  Services services;

 private:
  std::unique_ptr<Scene> scene_;
};

}  // namespace pounce::testing

// A headless interface: a scene with a Screen, a UiSystem stepped as the frame loop would
// (pointer routing at the frame's start), node builders, and a component that records the
// by-name calls the controls make.
#pragma once

#include "engine/core/scene_fixture.h"
#include "engine/ui/ui.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace pounce::testing {

struct Recorder : Component {
  POUNCE_COMPONENT(Recorder)
  static void reflect(Reflector<Recorder>& r) {
    r.method("Hit", &Recorder::Hit)
        .method("Count", &Recorder::Count)
        .method("Say", &Recorder::Say)
        .method("Flag", &Recorder::Flag);
  }
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Count(float v) { calls.push_back(fmt::format("Count {}", v)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  void Flag(bool b) { calls.push_back(b ? "Flag true" : "Flag false"); }
};

struct UiFixture : SceneFixture {
  Screen screen;
  UiSystem ui{services};

  UiFixture() { services.provide(&screen); }
  ~UiFixture() { scene.reset(); }  // the scene's canvases leave the UiSystem before it goes

  Node& canvas(glm::vec2 screenSize = {1080.0f, 1920.0f}, float match = 0.5f) {
    screen.setSize(static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
    Node& n = scene->createNode("UI");
    n.addComponent<Canvas>().matchWidthOrHeight = match;
    return n;
  }
  static RectTransform& rect(Node& n, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pos,
                             glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    auto& rt = n.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return rt;
  }
  /// A node with a rectangle of `size` units centred at `centre` units from the parent's
  /// lower-left corner, with an image so it takes the pointer.
  Node& box(std::string name, Node& parent, glm::vec2 centre, glm::vec2 size) {
    Node& n = scene->createNode(std::move(name), &parent);
    rect(n, glm::vec2(0.0f), glm::vec2(0.0f), centre, size);
    n.addComponent<Image>();
    return n;
  }
  static UiCall call(Node& target, std::string component, std::string method, Value arg = {}) {
    UiCall c;
    c.target.reset(&target);
    c.component = std::move(component);
    c.method = std::move(method);
    c.argument = std::move(arg);
    return c;
  }

  /// Wakes the scene and lays it out, as a scene load does.
  void start() {
    scene->wake();
    ui.sceneLoaded(*scene);
  }
  /// One frame: the pointer's state as set, then the UiSystem's routing, then the core phases.
  void frame() {
    ui.beginFrame(*scene);
    step();
  }
  void down(glm::vec2 at) {
    services.input.beginFrame();
    services.input.press(at);
    frame();
  }
  void moveTo(glm::vec2 at) {
    services.input.beginFrame();
    services.input.moveTo(at);
    frame();
  }
  void up() {
    services.input.beginFrame();
    services.input.release();
    frame();
  }
  void idle() {
    services.input.beginFrame();
    frame();
  }
};

}  // namespace pounce::testing

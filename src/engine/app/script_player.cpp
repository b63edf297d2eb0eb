/*
 * Walks the script's actions in order with one cursor, turning each into an input write, a hook
 * call or a component method call. apply() is called once per frame: it first lifts a tap left
 * from the previous call, then runs what is due. An action that cannot be done is logged and
 * counted, and the script goes on.
 */
#include "engine/app/script_player.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"

#include <fmt/format.h>

namespace pounce {

ScriptPlayer::ScriptPlayer(InputScript script, ScriptHooks hooks)
    : script_(std::move(script)), hooks_(std::move(hooks)) {}

glm::vec2 ScriptPlayer::toPixels(float x, float y) const {
  // Script positions are fractions of the screen: without a size hook, (0.5, 0.25) becomes pixel
  // (540, 480).
  const glm::vec2 size = hooks_.screenSize ? hooks_.screenSize() : glm::vec2(1080, 1920);
  return {x * size.x, y * size.y};
}

void ScriptPlayer::fail(const ScriptAction& a, const std::string& what) {
  ++failures_;
  log::error(fmt::format("script: [{}:{}] {}; the action is skipped", script_.file.string(), a.line,
                         what));
}

void ScriptPlayer::apply(Scene& scene, Input& input, double now) {
  // The release comes before the new actions, so a tap due now presses afresh instead of being
  // lifted at once.
  if (releasePending_) {  // a tap goes up on the frame after it went down
    input.release();
    releasePending_ = false;
  }
  // The small tolerance lets an action run on its frame when summed time steps land just short of
  // its time. An action that is not due holds back those listed after it.
  while (next_ < script_.actions.size() && script_.actions[next_].time <= now + 1e-9) {
    run(script_.actions[next_++], scene, input);
  }
}

void ScriptPlayer::run(const ScriptAction& a, Scene& scene, Input& input) {
  // Heard before the action is tried, so actions that then fail are reported too.
  if (hooks_.ran) hooks_.ran(a);
  switch (a.verb) {
    case ScriptVerb::Stick:
      input.setStick({a.x, a.y});
      break;
    case ScriptVerb::Down:
      input.press(toPixels(a.x, a.y));
      break;
    case ScriptVerb::Move:
      input.moveTo(toPixels(a.x, a.y));
      break;
    case ScriptVerb::Up:
      input.release();
      break;
    case ScriptVerb::Tap:
      input.press(toPixels(a.x, a.y));
      // Keeps finished() false until the next apply() has lifted the tap.
      releasePending_ = true;
      break;
    case ScriptVerb::TapNode: {
      // Both failures return before the press, so no release is left pending.
      if (!hooks_.screenPointOf)
        return fail(a, "tapnode needs a camera or an interface to aim at " + a.path);
      auto at = hooks_.screenPointOf(scene, a.path);
      if (!at) return fail(a, "node " + a.path + " is not on screen");
      input.press(*at);
      releasePending_ = true;
      break;
    }
    case ScriptVerb::Press: {
      if (!hooks_.press) return fail(a, "press needs the interface, which this run has not");
      const std::string err = hooks_.press(scene, a.path);
      if (!err.empty()) fail(a, err);
      break;
    }
    case ScriptVerb::Call:
      call(a, scene);
      break;
    case ScriptVerb::Quit:
      if (hooks_.quit) hooks_.quit();
      break;
  }
}

// With a path, the first live component on that node that has the method is called; without one,
// the scene is searched by type name.
void ScriptPlayer::call(const ScriptAction& a, Scene& scene) {
  Component* target = nullptr;
  if (!a.path.empty()) {
    Node* node = scene.find(a.path);
    if (!node) return fail(a, "there is no node " + a.path);
    std::string names;
    for (const auto& c : node->components()) {
      if (!c->alive()) continue;
      if (c->typeInfo().method(a.method)) {
        target = c.get();
        break;
      }
      // Collected only for the error message, to show which methods the node does offer.
      names += (names.empty() ? "" : "; ") + std::string(c->typeName()) + ": " +
               c->typeInfo().methodNames();
    }
    if (!target) {
      return fail(a, fmt::format("no component on {} has a method \"{}\" ({})", a.path, a.method,
                                 names.empty() ? "it has no components" : names));
    }
  } else {
    target = scene.findComponent(a.typeName);
    if (!target) return fail(a, "no active " + a.typeName + " in the scene");
  }
  const std::string err = target->call(a.method, a.argument);
  if (!err.empty()) fail(a, err);
}

}  // namespace pounce

/*
 * Advances a playback clock along a clip and fires the events it crosses. advance() collects
 * pointers into the clip's own event list, and dispatchClipEvent() turns one such event into
 * method calls on a node's components, so that list must stay unchanged in between. The clock
 * itself is never wrapped; clipTime() folds or clamps it for sampling.
 */
#include "engine/anim/clip_playback.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/reflect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace pounce {

void ClipPlayback::advance(const AnimationClip* clip, double length, bool loop, double delta,
                           std::vector<const ClipEvent*>& passed) {
  // The negated test also catches NaN. A step that does not move forward leaves fresh as it was,
  // so an event at 0 still waits for the first forward step.
  if (!(delta > 0.0 && std::isfinite(delta))) {
    time = std::max(0.0, time + (std::isfinite(delta) ? delta : 0.0));
    return;
  }
  const double from = time;
  const bool fromIncluded = fresh;
  time += delta;
  fresh = false;
  if (!clip || clip->events.empty()) {
    return;
  }
  auto inSpan = [&](double at) {
    return (at > from || (fromIncluded && at == from)) && at <= time;
  };
  if (!loop) {
    for (const ClipEvent& e : clip->events) {
      if (inSpan(e.time)) {
        passed.push_back(&e);
      }
    }
    return;
  }
  // length divides here, so it must be above 0. With length 1, a step from 0.9 to 3.2 spans passes
  // 0 to 3: an event at 0.1 fires once for passes 1 and 2 together and once more in pass 3.
  const double firstPass = std::floor(from / length);
  const double lastPass = std::floor(time / length);
  auto passEvents = [&](double pass) {
    const double start = pass * length;
    for (const ClipEvent& e : clip->events) {
      if (inSpan(start + e.time)) {
        passed.push_back(&e);
      }
    }
  };
  passEvents(firstPass);
  if (lastPass - firstPass >= 2.0) {
    // Whole passes in one advance (a very high speed or a very short clip) fire their events
    // once for all of them: a frame's events stay bounded by three passes.
    for (const ClipEvent& e : clip->events) {
      passed.push_back(&e);
    }
  }
  // Without this test a step inside one pass would fire its events twice.
  if (lastPass > firstPass) {
    passEvents(lastPass);
  }
}

float ClipPlayback::clipTime(double length, bool loop) const noexcept {
  if (loop) {
    return static_cast<float>(std::fmod(time, length));
  }
  return static_cast<float>(std::min(time, length));
}

void dispatchClipEvent(Node& node, const AnimationClip& clip, const ClipEvent& event,
                       std::unordered_set<const ClipEvent*>& warned) {
  bool handled = false;
  std::string failure;
  // Index by index: a handler may add components to this node.
  const std::size_t count = node.components().size();
  // The count taken beforehand keeps components added by a handler out of this event; the live
  // size guards the index if some are removed.
  for (std::size_t i = 0; i < count && i < node.components().size(); ++i) {
    Component& c = *node.components()[i];
    if (!c.alive() || !c.typeInfo().method(event.method)) {
      continue;
    }
    handled = true;
    std::string problem = c.call(event.method, event.argument);
    if (!problem.empty() && failure.empty()) {
      failure = std::move(problem);
    }
  }
  // insert runs only after a failure, so an event that succeeds is not marked as reported.
  if ((handled && failure.empty()) || !warned.insert(&event).second) {
    return;
  }
  if (!handled) {
    std::string types;
    for (const auto& c : node.components()) {
      if (c->alive()) {
        types += (types.empty() ? "" : ", ") + std::string(c->typeName());
      }
    }
    log::warning(fmt::format(
        "anim: [{}] clip \"{}\" calls \"{}\" at {} s, but no component here has that method ({}); "
        "the event is skipped",
        node.path(), clip.name, event.method, event.time, types));
  } else {
    log::warning(
        fmt::format("anim: [{}] clip \"{}\" event \"{}\" at {} s failed: {}; the event is skipped",
                    node.path(), clip.name, event.method, event.time, failure));
  }
}

}  // namespace pounce

/*
 * Writes one "watch" event per watched name that resolves, on the frames the interval picks. Names
 * are looked up again at each trace through the same search that unfound() uses, so a node may
 * appear or go between traces; a name without a match is skipped without a message.
 */
#include "engine/app/watch_reporter.h"

#include "engine/anim/animator.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

namespace pounce {
namespace {

Node* findWatched(const Scene& scene, const std::string& name) {
  if (name.starts_with('/')) return scene.find(name);
  // Dead components are passed over, so the match is the first live one of that type.
  for (Component* c : scene.components()) {
    if (c->alive() && c->typeName() == name) return &c->node();
  }
  return nullptr;
}

}  // namespace

// An interval below 1 becomes 1, which also keeps the modulo in endFrame() from dividing by zero.
WatchReporter::WatchReporter(Services& services, std::vector<std::string> watched, int every)
    : services_(services), watched_(std::move(watched)), every_(every < 1 ? 1 : every) {}

std::string WatchReporter::unfound(const Scene& scene) const {
  for (const std::string& name : watched_) {
    if (findWatched(scene, name)) continue;
    return name + ": " +
           (name.starts_with('/') ? "no node at that path"
                                  : "no node with a component of that type");
  }
  return {};
}

void WatchReporter::endFrame(Scene& scene, double /*dt*/) {
  const long long frame = services_.time.frameCount;
  // With an interval of 10, frames 0, 10 and 20 are traced.
  if (frame % every_ != 0 || frame == lastTraced_) return;
  lastTraced_ = frame;
  for (const std::string& name : watched_) {
    const Node* node = findWatched(scene, name);
    if (!node) continue;
    const glm::vec3 p = node->position();
    nlohmann::ordered_json event{{"type", "watch"},
                                 {"node", node->path()},
                                 {"position", {p.x, p.y, p.z}},
                                 {"yaw", node->eulerAngles().y},
                                 {"active", node->activeInHierarchy()}};
    if (const auto* animator = node->getComponent<Animator>()) {
      event["state"] = std::string(animator->currentStateName());
    }
    services_.events.emit(event);
  }
}

}  // namespace pounce

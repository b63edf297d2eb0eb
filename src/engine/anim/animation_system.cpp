/*
 * Keeps the list of enabled animated components and advances them once per animate call. Enabling
 * restarts a component before it joins the list. Disabling takes it out, and a removal during the
 * walk leaves a null that animate sweeps out once the loop is done.
 */
#include "engine/anim/animation_system.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/services.h"

#include <fmt/format.h>

#include <algorithm>

namespace pounce {

void AnimatedComponent::onEnable() {
  restart();
  if (AnimationSystem* system = services().find<AnimationSystem>()) {
    system->add(*this);
  } else if (!std::exchange(warnedNoSystem_, true)) {
    log::warning(
        fmt::format("anim: [{}] {} found no animation system among the services; it stays still",
                    node().path(), typeName()));
  }
}

void AnimatedComponent::onDisable() {
  if (AnimationSystem* system = services().find<AnimationSystem>()) {
    system->remove(*this);
  }
}

void AnimationSystem::animate(Scene& /*scene*/, double dt) {
  walking_ = true;
  // A component enabled during the walk lands at or past count and first advances on the next
  // call; indexing also survives the reallocation its push_back may cause.
  const std::size_t count = playing_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (AnimatedComponent* c = playing_[i]) {
      c->advance(dt);
    }
  }
  walking_ = false;
  if (holes_) {
    std::erase(playing_, nullptr);
    holes_ = false;
  }
}

void AnimationSystem::sceneUnloading(Scene& /*scene*/) {
  playing_.clear();
}

void AnimationSystem::add(AnimatedComponent& component) {
  if (std::find(playing_.begin(), playing_.end(), &component) == playing_.end()) {
    playing_.push_back(&component);
  }
}

void AnimationSystem::remove(AnimatedComponent& component) {
  auto it = std::find(playing_.begin(), playing_.end(), &component);
  if (it == playing_.end()) {
    return;
  }
  if (walking_) {
    *it = nullptr;
    holes_ = true;
  } else {
    playing_.erase(it);
  }
}

// Nulls left by a removal are skipped, so the count is right in the middle of a walk too.
std::size_t AnimationSystem::size() const noexcept {
  return static_cast<std::size_t>(
      std::count_if(playing_.begin(), playing_.end(), [](auto* c) { return c; }));
}

}  // namespace pounce

/*
 * Connects a component to its node, its scene and its reflected type. Scene and services are
 * reached through node_, routines and delayed calls are handed to the scene, and by-name calls are
 * looked up in typeInfo(). The quiet bits live in the TypeInfo, not in the component, so one call
 * of a base update() speaks for all components of exactly that type.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

#include <fmt/format.h>

#include <typeinfo>

namespace pounce {

Scene& Component::scene() const noexcept {
  return node_->scene();
}
Services& Component::services() const noexcept {
  return node_->scene().services();
}
std::string_view Component::typeName() const {
  return typeInfo().name;
}

void Component::markQuiet(std::uint8_t phase) const noexcept {
  const TypeInfo& info = typeInfo();
  if (!isQuietType(info)) return;
  // Relaxed is enough: a phase marked late is only called once more. The builtin rather than
  // std::atomic_ref, which libc++ 13 (the web build's) lacks.
  __atomic_fetch_or(&info.quietPhases, phase, __ATOMIC_RELAXED);
}

bool Component::quietIn(std::uint8_t phase) const noexcept {
  const TypeInfo& info = typeInfo();
  return (info.quietPhases & phase) != 0 && isQuietType(info);
}

// typeid(*this) gives the dynamic type, so a class derived from a reflected one without its own
// TypeInfo does not match: it neither marks its parent's type quiet nor is skipped because of it.
bool Component::isQuietType(const TypeInfo& info) const noexcept {
  return info.cppType && *info.cppType == typeid(*this);
}

bool Component::isActiveAndEnabled() const noexcept {
  return enabled_ && node_ && node_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (on) {
    if (node_->activeInHierarchy()) scene().enableComponent(*this);
  } else if (enableNotified_) {
    // onDisable only answers an earlier onEnable. The flag is cleared first, so code run from
    // onDisable already finds the pair closed.
    enableNotified_ = false;
    onDisable();
  }
}

void Component::startRoutine(Routine routine) {
  scene().routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() {
  scene().routines().stopAll(*this);
}

void Component::invoke(std::string_view method, double delaySeconds) {
  const MethodInfo* m = typeInfo().method(method);
  if (!m) {
    log::warning(
        fmt::format("core: [{}] {} has no method \"{}\" to call by name; the call is dropped",
                    node_->path(), typeName(), method));
    return;
  }
  if (!m->argKind.empty()) {
    log::warning(fmt::format(
        "core: [{}] {}.{} takes an argument and cannot be a delayed call; the call is dropped",
        node_->path(), typeName(), method));
    return;
  }
  // A negative delay counts as 0: at time 12, a delay of -3 is due at 12 and one of 1.5 at 13.5.
  scene().scheduleCall(*this, *m, services().time.time + std::max(0.0, delaySeconds));
}

std::string Component::call(std::string_view method, const Value& argument) {
  const MethodInfo* m = typeInfo().method(method);
  if (!m) {
    return fmt::format("{} on {} has no method \"{}\"; it has: {}", typeName(), node_->path(),
                       method, typeInfo().methodNames());
  }
  return m->call(*this, argument);
}

}  // namespace pounce

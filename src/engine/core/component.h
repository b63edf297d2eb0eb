// Component: one behaviour on a node. Override the lifecycle calls you need; declare scene
// fields and by-name methods once in a static reflect() (see reflect.h) and POUNCE_COMPONENT.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pounce {

class Node;
class Scene;
class Services;
struct TypeInfo;
class Collider;    // defined by the physics module
struct Collision;  // defined by the physics module

/// Bits of TypeInfo::quietPhases.
inline constexpr std::uint8_t kQuietFixedUpdate = 1;
inline constexpr std::uint8_t kQuietUpdate = 2;
inline constexpr std::uint8_t kQuietLateUpdate = 4;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  [[nodiscard]] Node& node() const noexcept { return *node_; }
  [[nodiscard]] Scene& scene() const noexcept;
  [[nodiscard]] Services& services() const noexcept;
  /// The reflected type: its name, scene fields and by-name methods.
  [[nodiscard]] virtual const TypeInfo& typeInfo() const = 0;
  [[nodiscard]] std::string_view typeName() const;

  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  /// Switching on calls onEnable (and start before the next update); off calls onDisable.
  void setEnabled(bool on);
  /// Enabled, and its node is active with all its ancestors.
  [[nodiscard]] bool isActiveAndEnabled() const noexcept;
  /// Its start call has run.
  [[nodiscard]] bool hasStarted() const noexcept { return started_; }

  // Lifecycle, called by the scene at the moments the frame order documents.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The base versions do nothing but note that the type has no code of its own there, so the
  // scene stops calling that phase for every component of the type.
  virtual void fixedUpdate() { markQuiet(kQuietFixedUpdate); }
  virtual void update() { markQuiet(kQuietUpdate); }
  virtual void lateUpdate() { markQuiet(kQuietLateUpdate); }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationQuit() {}
  /// true when the application goes to the background (or the window is minimised).
  virtual void onApplicationPause(bool /*paused*/) {}
  /// true for a component whose update also runs while the game is paused (Time::paused),
  /// e.g. the one that reads the key that ends the pause.
  [[nodiscard]] virtual bool updatesWhilePaused() const noexcept { return false; }
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}

  /// Runs a routine owned by this component: at once up to its first wait.
  void startRoutine(Routine routine);
  /// Ends every routine this component started (delayed calls go on).
  void stopAllRoutines();
  /// Runs the by-name method after `delaySeconds` of game time. An unknown name logs one
  /// warning naming the type and the name; nothing else happens.
  void invoke(std::string_view method, double delaySeconds);
  /// Calls a by-name method now; returns an error text, empty on success.
  std::string call(std::string_view method, const Value& argument = {});

  template <class T>
  [[nodiscard]] T* getComponent() const;

 private:
  friend class Node;
  friend class Scene;
  void markQuiet(std::uint8_t phase) const noexcept;
  /// The scene need not call `phase` (a kQuiet bit) on this component.
  [[nodiscard]] bool quietIn(std::uint8_t phase) const noexcept;
  [[nodiscard]] bool isQuietType(const TypeInfo& info) const noexcept;
  Node* node_ = nullptr;
  std::uint64_t order_ = 0;  // creation order in its scene
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // onEnable has run and onDisable has not
};

}  // namespace pounce

/// Inside a component class: names the type for the registry and ties it to its reflect().
#define POUNCE_COMPONENT(T)                             \
 public:                                                \
  static constexpr std::string_view TypeName = #T;      \
  const ::pounce::TypeInfo& typeInfo() const override { \
    return ::pounce::typeInfoOf<T>();                   \
  }

// Services: what the platform offers the scene's components (time, events, randomness,
// scene requests, and the services of the other engine modules by type).
#pragma once

#include "engine/core/events.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

#include <optional>
#include <typeindex>
#include <unordered_map>

namespace pounce {

/// Scene loads asked for during a frame; the frame loop carries out the last one next frame.
class SceneRequests {
 public:
  void load(int index) noexcept { pending_ = index; }
  [[nodiscard]] std::optional<int> take() noexcept { return std::exchange(pending_, std::nullopt); }
  [[nodiscard]] bool pending() const noexcept { return pending_.has_value(); }

 private:
  std::optional<int> pending_;
};

/// The game asks the application to end (the menu's quit); the run stops after this frame.
class QuitRequest {
 public:
  void request() noexcept { asked_ = true; }
  [[nodiscard]] bool asked() const noexcept { return asked_; }

 private:
  bool asked_ = false;
};

class Services {
 public:
  Time time;
  Input input;
  EventStream events;
  Random random;
  SceneRequests scenes;
  QuitRequest quit;

  /// Registers a service owned elsewhere; it must outlive every scene that uses it.
  template <class T>
  void provide(T* service) {
    if (service) {
      table_[typeid(T)] = service;
    } else {
      table_.erase(typeid(T));
    }
  }
  /// The service of that type, or nullptr when none is provided.
  template <class T>
  [[nodiscard]] T* find() const {
    auto it = table_.find(typeid(T));
    return it == table_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<std::type_index, void*> table_;
};

}  // namespace pounce

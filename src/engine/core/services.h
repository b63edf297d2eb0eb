// Services: what the platform offers the scene's components (time, events, randomness,
// scene requests, and the services of the other engine modules by type).
#pragma once

#include "engine/core/events.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/thread_owner.h"
#include "engine/core/time.h"

#include <memory>
#include <optional>
#include <thread>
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
  Services() = default;
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Time time;
  Input input;
  EventStream events;
  Random random;
  SceneRequests scenes;
  QuitRequest quit;

  /// The services of the run being driven on this thread (set by the frame loop while it works
  /// and from its creation on), or nullptr. Static names of the game read through it.
  [[nodiscard]] static Services* current() noexcept;
  /// Makes these the current services of this thread until others are, or they go.
  void makeCurrent() noexcept;

  /// The thread that may use the registry, the run's state and scenes built on these services
  /// (the one that made them, or the one they are handed over to).
  [[nodiscard]] const ThreadOwner& thread() const noexcept { return thread_; }

  /// Registers a service owned elsewhere; it must outlive every scene that uses it.
  template <class T>
  void provide(T* service) {
    thread_.check("the service registry was changed");
    if (service) {
      table_[typeid(T)] = service;
    } else {
      table_.erase(typeid(T));
    }
  }
  /// The service of that type, or nullptr when none is provided.
  template <class T>
  [[nodiscard]] T* find() const {
    thread_.check("the service registry was read");
    auto it = table_.find(typeid(T));
    return it == table_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// The run's value of type T, made on first use and kept as long as the services: what must
  /// outlive a scene (a reload) but not the run. T is usually a small struct of the caller's.
  /// The run's value of type T if it was made, else nullptr.
  template <class T>
  [[nodiscard]] T* findState() const {
    thread_.check("the run's state was read");
    auto it = state_.find(typeid(T));
    return it == state_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  [[nodiscard]] T& state() {
    thread_.check("the run's state was used");
    std::shared_ptr<void>& slot = state_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  friend class ServicesHandover;
  ThreadOwner thread_;
  std::unordered_map<std::type_index, void*> table_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> state_;
};

/// Makes `services` the current ones of this thread for its lifetime, then restores the previous.
class CurrentServices {
 public:
  explicit CurrentServices(Services& services) noexcept;
  ~CurrentServices();
  CurrentServices(const CurrentServices&) = delete;
  CurrentServices& operator=(const CurrentServices&) = delete;

 private:
  Services* previous_;
};

/// Lends the services (and their event stream) to the thread that makes it, and gives them back
/// to the thread they came from when it goes: start-up builds the first scene on a loading thread
/// while the main thread warms the renderer up. The lending thread must not touch them meanwhile.
class ServicesHandover {
 public:
  explicit ServicesHandover(Services& services) noexcept;
  ~ServicesHandover();
  ServicesHandover(const ServicesHandover&) = delete;
  ServicesHandover& operator=(const ServicesHandover&) = delete;

 private:
  Services& services_;
  std::thread::id from_;
  std::thread::id eventsFrom_;
};

}  // namespace pounce

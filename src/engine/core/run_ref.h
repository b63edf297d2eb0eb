// RunRef<T, Tag>: a static name for a reference that lives in the running services (their
// state), not in the process: a game's "single instance" is found through it while its run
// goes on, reads empty once its target is destroyed, and never leaks into another run.
//   static constexpr pounce::RunRef<GameManager> Instance{};   // Instance->GameStart()
#pragma once

#include "engine/core/component.h"
#include "engine/core/contract.h"
#include "engine/core/ref.h"
#include "engine/core/services.h"

#include <string>
#include <typeinfo>

namespace pounce {

template <class T, class Tag = T>
class RunRef {
 public:
  /// The target registered in this thread's current services (Services::current()), or
  /// nullptr: no run, nothing registered, or the target is gone.
  [[nodiscard]] T* get() const {
    const Services* run = Services::current();
    const Slot* slot = run ? run->findState<Slot>() : nullptr;
    return slot ? slot->target.get() : nullptr;
  }
  /// The target, which must be there (contracts on: an empty one aborts with a message).
  T* operator->() const { return present(); }
  T& operator*() const { return *present(); }
  explicit operator bool() const { return get() != nullptr; }

  /// Registers `target` in the services of its own scene (nullptr: clears the current run's).
  void reset(T* target = nullptr) const {
    if (target) {
      target->services().template state<Slot>().target.reset(target);
    } else if (Services* run = Services::current()) {
      run->state<Slot>().target.reset();
    }
  }

 private:
  struct Slot {
    Ref<T> target;
  };
  T* present() const {
    T* t = get();
    POUNCE_EXPECT(t, "core: the run's " + contract::readableTypeName(typeid(Tag).name()) +
                         " reference to " + contract::readableTypeName(typeid(T).name()) +
                         " was followed while empty (no run, none registered, or it was "
                         "destroyed); test it with `if (...)` first");
    return t;
  }
};

}  // namespace pounce

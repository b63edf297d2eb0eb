// Ref<T>: a reference into the scene that reads as empty once its target is destroyed.
// Nodes and components carry a life token; a Ref keeps only a weak view of it, so a stale
// reference is detected instead of followed (the same idea as a handle with a generation).
#pragma once

#include "engine/core/contract.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace pounce {

/// Shared by every object that a Ref may point at; expires when the object is destroyed.
struct LifeToken {};

class Tracked {
 public:
  Tracked() : token_(std::make_shared<LifeToken>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  [[nodiscard]] std::weak_ptr<LifeToken> lifeToken() const noexcept { return token_; }
  /// False once the object has been destroyed (before its memory is released).
  [[nodiscard]] bool alive() const noexcept { return token_ != nullptr; }

 protected:
  /// Called when the object is destroyed: every Ref to it reads as empty from now on.
  void expire() noexcept { token_.reset(); }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}             // NOLINT(google-explicit-constructor)
  Ref(T* target) { reset(target); }  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    reset(other.get());
  }

  void reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? static_cast<const Tracked*>(target)->lifeToken() : std::weak_ptr<LifeToken>{};
  }

  /// The target, or nullptr when none was set or it has been destroyed.
  [[nodiscard]] T* get() const noexcept { return token_.expired() ? nullptr : ptr_; }
  /// The target, which must be there (contracts on: an empty Ref aborts with a message).
  T* operator->() const noexcept { return target(); }
  T& operator*() const noexcept { return *target(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  bool operator==(const Ref& other) const noexcept { return get() == other.get(); }
  bool operator==(const T* other) const noexcept { return get() == other; }

 private:
  T* target() const noexcept {
    T* t = get();
    POUNCE_EXPECT(t, "core: an empty Ref<" + contract::readableTypeName(typeid(T).name()) +
                         "> was followed (never set, or its target was destroyed); test it "
                         "with `if (ref)` or use get() where it may be empty");
    return t;
  }

  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

}  // namespace pounce

// Routines: timed sequences written as C++20 coroutines and owned by the component that starts
// them.
//   Routine Cat::Sequence() { co_await seconds(0.5); ...; co_await nextFrame(); co_await other(); }
// A routine runs at once up to its first wait. It ends when it returns, when its owner stops
// all of its routines, or when the owner is destroyed or its node is switched off. A routine of
// a component's method is owned by that component: start it with its own startRoutine.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

// libc++ 13 (the web build's) has the coroutine library only under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pounce::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace pounce::coro
#else
#include <experimental/coroutine>
namespace pounce::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace pounce::coro
#endif

namespace pounce {

class Component;
class RoutineScheduler;
struct RoutineEntry;

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame };

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;  ///< the scheduled top-level routine this frame belongs to
    coro::coroutine_handle<> continuation;  ///< the routine awaiting this one, if nested
    /// The component whose method this routine is (or whose reference is its first
    /// parameter); nullptr for a lambda or a free function of other things.
    const Component* author = nullptr;
    bool finished = false;
    bool runningInline = false;  ///< being run by its awaiting routine's co_await, up to a wait

    promise_type() = default;
    // The compiler hands a coroutine's own object (or its first argument) to its promise. The
    // conversion test is on the address: compilers disagree on how they deduce that argument.
    template <class First, class... Rest>
    explicit promise_type(First&& first, Rest&&... /*rest*/) {
      if constexpr (std::is_convertible_v<decltype(std::addressof(first)), const Component*>) {
        author = std::addressof(first);
      }
    }

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }
  /// See promise_type::author.
  [[nodiscard]] const Component* author() const noexcept {
    return handle_ ? handle_.promise().author : nullptr;
  }
  Handle release() noexcept { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inline; the awaiting routine goes on when it has finished. Plain
  // calls rather than a symmetric transfer, which WebAssembly can make only with tail calls.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(coro::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void reset() noexcept {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Awaitable wait; build with seconds(), nextFrame() or endOfFrame().
struct Wait {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits this many seconds of game time (the time scale stretches it); 0 waits for the next frame.
[[nodiscard]] inline Wait seconds(double s) noexcept {
  return s > 0.0 ? Wait{WaitKind::Seconds, s} : Wait{WaitKind::NextFrame, 0.0};
}
/// Waits until the updates of the next frame are done.
[[nodiscard]] inline Wait nextFrame() noexcept {
  return {WaitKind::NextFrame, 0.0};
}
/// Waits until the end of the current frame, after rendering.
[[nodiscard]] inline Wait endOfFrame() noexcept {
  return {WaitKind::EndOfFrame, 0.0};
}

}  // namespace pounce

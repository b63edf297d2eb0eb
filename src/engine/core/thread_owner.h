// ThreadOwner: the one thread that may use an object at a time. Start-up hands the game's
// services to a loading thread and takes them back; everything else stays on the thread that
// made the object. Debug and sanitizer builds check it where the object is used.
#pragma once

#include <atomic>
#include <string_view>
#include <thread>

namespace pounce {

class ThreadOwner {
 public:
  ThreadOwner() noexcept : id_(std::this_thread::get_id()) {}
  ThreadOwner(const ThreadOwner&) = delete;
  ThreadOwner& operator=(const ThreadOwner&) = delete;

  /// The calling thread owns the object from now on.
  void take() noexcept { id_.store(std::this_thread::get_id(), std::memory_order_release); }
  /// Gives the object to thread `id` (the thread it came from, at the end of a hand-over).
  void giveTo(std::thread::id id) noexcept { id_.store(id, std::memory_order_release); }
  [[nodiscard]] std::thread::id owner() const noexcept {
    return id_.load(std::memory_order_acquire);
  }
  [[nodiscard]] bool isCurrent() const noexcept { return owner() == std::this_thread::get_id(); }
  /// Where contracts are on: aborts unless the calling thread owns the object. `what` names it
  /// and what was done ("the event stream was written").
  void check(std::string_view what) const noexcept;

 private:
  std::atomic<std::thread::id> id_;
};

}  // namespace pounce

// RoutineScheduler: keeps the running routines of one scene and resumes them at their frame phase.
#pragma once

#include "engine/core/routine.h"

#include <memory>
#include <vector>

namespace pounce {

class Component;

struct RoutineEntry {
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle top;                   ///< owns the whole chain of nested routines
  coro::coroutine_handle<> resumePoint;  ///< the innermost routine, suspended on a wait
  WaitKind wait = WaitKind::None;
  double resumeAt = 0.0;
  long long waitFrame = 0;  ///< frame in which the wait began
  const Component* owner = nullptr;
  bool stopped = false;
};

struct Time;

class RoutineScheduler {
 public:
  /// Reads game time and the frame number from `time`, which must outlive the scheduler.
  explicit RoutineScheduler(const Time& time) : time_(&time) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Runs the routine at once up to its first wait and keeps it if it has not finished.
  void start(Component& owner, Routine routine);
  /// Ends every routine the owner started; safe to call from inside one of them.
  void stopAll(const Component& owner);
  /// Resumes routines whose seconds have passed or that wait for the next frame.
  void resumeTimed();
  /// Resumes routines waiting for the end of the frame.
  void resumeEndOfFrame();

  [[nodiscard]] double now() const noexcept;
  [[nodiscard]] long long frame() const noexcept;
  [[nodiscard]] std::size_t count() const noexcept { return entries_.size(); }

 private:
  void resume(RoutineEntry& e);
  void removeFinished();

  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  const Time* time_;
  int depth_ = 0;  // resumption depth; removal waits until no routine is running
};

}  // namespace pounce

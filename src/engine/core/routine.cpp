#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

#include <exception>
#include <string>

namespace pounce {

void Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  p.finished = true;
  if (!p.continuation) return;
  // Hand the wait bookkeeping back to the routine that awaited this one. Finished within that
  // routine's co_await, it goes on by itself; finished later, it goes on from here. Nothing of
  // this frame is touched after: the awaiting routine may destroy it.
  if (p.entry) p.entry->resumePoint = p.continuation;
  if (!p.runningInline) p.continuation.resume();
}

void Routine::promise_type::unhandled_exception() noexcept {
  // After this handler the coroutine still goes on to its final suspend, so a parent that awaits
  // it continues as if the child had returned.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::error(std::string("core: a routine threw \"") + e.what() + "\"; it ends here");
  } catch (...) {
    log::error("core: a routine threw an unknown exception; it ends here");
  }
}

bool Routine::await_suspend(coro::coroutine_handle<promise_type> parent) noexcept {
  promise_type& child = handle_.promise();
  child.continuation = parent;
  child.entry = parent.promise().entry;
  if (child.entry) child.entry->resumePoint = handle_;
  child.runningInline = true;
  handle_.resume();
  child.runningInline = false;
  // Finished without a wait: the parent goes on at once, without suspending.
  return !handle_.done();
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
  RoutineEntry* e = h.promise().entry;
  if (!e) return;
  e->resumePoint = h;
  e->wait = kind;
  e->waitFrame = e->scheduler->frame();
  e->resumeAt = e->scheduler->now() + seconds;
}

}  // namespace pounce

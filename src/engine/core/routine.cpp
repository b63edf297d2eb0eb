#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

#include <exception>
#include <string>

namespace pounce {

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  p.finished = true;
  if (p.continuation) {
    // Hand the wait bookkeeping back to the routine that awaited this one.
    if (p.entry) p.entry->resumePoint = p.continuation;
    return p.continuation;
  }
  return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::error(std::string("core: a routine threw \"") + e.what() + "\"; it ends here");
  } catch (...) {
    log::error("core: a routine threw an unknown exception; it ends here");
  }
}

coro::coroutine_handle<> Routine::await_suspend(
    coro::coroutine_handle<promise_type> parent) noexcept {
  promise_type& child = handle_.promise();
  child.continuation = parent;
  child.entry = parent.promise().entry;
  if (child.entry) child.entry->resumePoint = handle_;
  return handle_;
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

/*
 * Keeps each started routine in its own heap entry and runs it in slices. Each slice goes through
 * resume(), during which a Wait writes its kind and deadline into the entry; the per-frame passes
 * compare these with the clock and resume what is due. Stopping only marks an entry, and its frame
 * is destroyed once no routine is running, so a routine may start or stop others, or itself,
 * midway.
 */
#include "engine/core/routine_scheduler.h"

#include "engine/core/contract.h"
#include "engine/core/node.h"
#include "engine/core/time.h"

#include <fmt/format.h>

#include <algorithm>

namespace pounce {

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) e->top.destroy();
}

void RoutineScheduler::start(Component& owner, Routine routine) {
  if (!routine.valid()) return;
  const Component* author = routine.author();
  POUNCE_EXPECT(!author || author == &owner,
                fmt::format("core: [{}] {} started a routine of {} on {}; start it with that "
                            "component's own startRoutine, so that it ends with it",
                            owner.node().path(), owner.typeName(), author->typeName(),
                            author->node().path()));
  auto entry = std::make_unique<RoutineEntry>();
  entry->scheduler = this;
  // Unchecked, the routine goes to its author all the same: it must not outlive it.
  entry->owner = author ? author : &owner;
  entry->top = routine.release();
  // Linked before the first resume, because Wait::await_suspend() finds the entry through the
  // promise; without it no wait is recorded and the routine never comes due.
  entry->top.promise().entry = entry.get();
  entry->resumePoint = entry->top;
  // Stays valid when the routine starts others and entries_ grows, since the vector moves only
  // pointers.
  RoutineEntry& e = *entry;
  entries_.push_back(std::move(entry));
  resume(e);
  removeFinished();
}

void RoutineScheduler::resume(RoutineEntry& e) {
  e.wait = WaitKind::None;
  // A start() made inside a routine nests here, so its removeFinished() sees a depth above 0 and
  // frees nothing.
  ++depth_;
  e.resumePoint.resume();
  --depth_;
}

void RoutineScheduler::stopAll(const Component& owner) {
  for (auto& e : entries_) {
    if (e->owner == &owner) e->stopped = true;
  }
  removeFinished();
}

double RoutineScheduler::now() const noexcept {
  return time_->time;
}
long long RoutineScheduler::frame() const noexcept {
  return time_->frameCount;
}

void RoutineScheduler::resumeTimed() {
  const double now = time_->time;
  const long long frame = time_->frameCount;
  // Routines started while resuming wait for a later frame: only walk the ones there now.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.stopped || e.top.promise().finished) continue;
    // A next-frame wait begun in frame 10 is due from frame 11 on. The 1e-9 absorbs rounding: a
    // deadline of 0.5 is met at 0.4999999999.
    const bool due = (e.wait == WaitKind::NextFrame && e.waitFrame < frame) ||
                     (e.wait == WaitKind::Seconds && now + 1e-9 >= e.resumeAt);
    if (due) resume(e);
  }
  removeFinished();
}

void RoutineScheduler::resumeEndOfFrame() {
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.stopped || e.top.promise().finished) continue;
    if (e.wait == WaitKind::EndOfFrame) resume(e);
  }
  removeFinished();
}

void RoutineScheduler::removeFinished() {
  if (depth_ > 0) return;  // never free a frame that may be running
  auto gone = [](const std::unique_ptr<RoutineEntry>& e) {
    if (!e->stopped && !e->top.promise().finished) return false;
    e->top.destroy();
    return true;
  };
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
}

}  // namespace pounce

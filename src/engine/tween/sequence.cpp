/*
 * Plays a timeline by turning the eased fraction into a position in seconds and seeking each child
 * tween to its own share of it. Items are added through `place` and the callback methods until the
 * sequence begins. From then on `apply` moves `position_` with `forwardTo` or `backwardTo`, while
 * `startLoop` and `resetRun` clear the `done` flags for another pass. User callbacks may restart
 * or kill the sequence in the middle of a step, so forward steps compare the generation after each
 * item.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"

#include <algorithm>
#include <limits>

namespace pounce {

Sequence::Sequence(TweenSystem& system) : Tween(system) {
  // With a linear ease, timeline seconds are game seconds, which `forwardTo` relies on when it
  // works out lag.
  setEase(Ease::Linear);
}

bool Sequence::editable() const {
  if (!begun()) return true;
  log::error(
      "tween: a sequence that has begun playing cannot take more items; the item is dropped");
  return false;
}

bool Sequence::place(double start, Tween* tween) {
  if (!editable()) return false;
  if (!tween || tween == this || tween->parent_ || tween->begun_ || tween->killed_) {
    log::error(
        "tween: a sequence can only take a new tween that is in no other sequence and has not "
        "begun playing; the tween is dropped");
    return false;
  }
  if (tween->loops_ < 0) {
    log::warning(
        "tween: a tween that loops for ever was placed in a sequence; it plays once there");
    tween->loops_ = 1;
  }
  tween->parent_ = this;
  tween->playing_ = true;
  tween->elapsed_ = 0.0;  // the sequence's clock drives it from here
  start = std::max(0.0, start);
  items_.push_back({start, tween->shared_from_this(), {}, false});
  lastStart_ = start;
  // The full duration is read now, so settings that change it belong before placing. Appending 0.5
  // s and joining 0.8 s puts both at 0 and makes the length 0.8, where the next append starts.
  duration_ = std::max(duration_, start + tween->fullDuration());
  return true;
}

Sequence& Sequence::append(Tween& tween) {
  place(duration_, &tween);
  return *this;
}

Sequence& Sequence::append(const TweenPtr& tween) {
  place(duration_, tween.get());
  return *this;
}

Sequence& Sequence::join(Tween& tween) {
  place(lastStart_, &tween);
  return *this;
}

Sequence& Sequence::join(const TweenPtr& tween) {
  place(lastStart_, tween.get());
  return *this;
}

Sequence& Sequence::insert(double seconds, Tween& tween) {
  place(seconds, &tween);
  return *this;
}

Sequence& Sequence::insert(double seconds, const TweenPtr& tween) {
  place(seconds, tween.get());
  return *this;
}

Sequence& Sequence::appendInterval(double seconds) {
  if (editable()) duration_ += std::max(0.0, seconds);
  return *this;
}

Sequence& Sequence::prependInterval(double seconds) {
  if (!editable()) return *this;
  seconds = std::max(0.0, seconds);
  // Starts, join point and length shift together, so later joins and appends still line up: starts
  // 0 and 0.5 become 0.2 and 0.7 for 0.2 seconds.
  for (Item& item : items_) item.start += seconds;
  lastStart_ += seconds;
  duration_ += seconds;
  return *this;
}

Sequence& Sequence::appendCallback(Callback callback) {
  return insertCallback(duration_, std::move(callback));
}

Sequence& Sequence::insertCallback(double seconds, Callback callback) {
  if (!editable()) return *this;
  seconds = std::max(0.0, seconds);
  // `lastStart_` is left alone, so a `join` after a callback still lines up with the last tween.
  items_.push_back({seconds, nullptr, std::move(callback), false});
  duration_ = std::max(duration_, seconds);
  return *this;
}

void Sequence::apply(double easedFraction) {
  // Eases that overshoot are held inside the timeline here.
  const double target = std::clamp(easedFraction, 0.0, 1.0) * duration_;
  if (target + kEpsilon >= position_) {
    forwardTo(target);
  } else {
    backwardTo(target);
  }
}

void Sequence::forwardTo(double position) {
  const unsigned gen = generation();
  // With a linear timeline its seconds are game seconds, so an item's end lies that much
  // before `position` in game time too.
  const bool timed = ease() == Ease::Linear;
  // Stop at every item end on the way, so callbacks and completions run in time order.
  for (;;) {
    double next = std::numeric_limits<double>::infinity();
    for (const Item& item : items_) {
      if (!item.done) next = std::min(next, item.end());
    }
    // Once every item is done `next` stays infinite and the loop ends. Each pass finishes at least
    // the item that gave `next`.
    if (next > position + kEpsilon) break;
    position_ = std::max(position_, next);
    // If the frame reaches 1.0 and an item ended at 0.7, a linear timeline adds 0.3 to the lag.
    if (!stepTo(next, renderLag() + (timed ? std::max(0.0, position - next) : 0.0), gen)) return;
  }
  position_ = position;
  stepTo(position, renderLag(), gen);
}

bool Sequence::stepTo(double position, double lag, unsigned gen) {
  for (Item& item : items_) {
    if (item.done || item.start > position + kEpsilon) continue;
    if (!item.tween) {
      // Marked before the call, so a callback that resets the run does not have its reset
      // overwritten afterwards.
      item.done = true;
      if (item.callback) callBack(Callback(item.callback), lag);
    } else {
      item.tween->seek(position - item.start, lag);
      if (item.tween->complete_ || item.tween->killed_ || position + kEpsilon >= item.end())
        item.done = true;
    }
    if (gen != generation() || isKilled()) return false;
  }
  return true;
}

void Sequence::backwardTo(double position) {
  // Playing back (a yoyo loop): items are shown as they were, latest first; nothing calls back.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->tween || !it->tween->runStarted_) continue;
    // An item that starts after `position` is held at its own time 0.
    it->tween->seek(std::max(0.0, position - it->start), renderLag());
    // Lets a tween play forward again; callbacks were skipped above and stay done, so they do not
    // fire twice in one loop.
    if (position + kEpsilon < it->end()) it->done = false;
  }
  position_ = position;
}

void Sequence::rewindTargets() {
  // Latest first, so when several items drive one value, the start value of the earliest is
  // written last and remains.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->tween && it->tween->begun_ && it->tween->checkLinks()) it->tween->rewindTargets();
  }
}

void Sequence::resetRun() {
  Tween::resetRun();
  for (Item& item : items_) {
    item.done = false;
    if (item.tween) item.tween->resetRun();
  }
  position_ = 0.0;
}

void Sequence::startLoop(int loop) {
  if (loop == 0) return;
  // Odd yoyo loops play back and keep the items' state. Even ones fall through to a reset without
  // rewinding targets, which only `Restart` does.
  if (loopType() == LoopType::Yoyo && loop % 2 == 1) {
    position_ = duration_;  // plays back from the end
    return;
  }
  if (loopType() == LoopType::Restart) rewindTargets();
  for (Item& item : items_) {
    item.done = false;
    if (item.tween) item.tween->resetRun();
  }
  position_ = 0.0;
}

}  // namespace pounce

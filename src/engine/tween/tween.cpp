/*
 * Turns elapsed game time into a loop number and a time within that loop, then into the eased
 * fraction a subclass applies to its targets. The system's step passes through advance into seek,
 * which keeps the clock in elapsed_, waits out the delay, reads the start values once through
 * begin, and renders. Callbacks run in the middle of this and may take the tween over, so restart
 * and kill change generation_ and seek stops once the number differs from the one it took on
 * entry.
 */
#include "engine/tween/tween.h"

#include "engine/tween/tween_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace pounce {

// A tween made inside a callback takes over that event's lag: if the event fell 0.004 s before the
// frame's time, elapsed_ starts at 0.004. heldFrame_ then keeps this frame's dt from being added
// on top.
Tween::Tween(TweenSystem& system)
    : system_(&system), elapsed_(system.lag()), heldFrame_(system.frame()) {}

Tween& Tween::setDelay(double seconds) {
  delay_ = std::max(0.0, seconds);
  return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
  loops_ = count < 0 ? -1 : std::max(1, count);
  loopType_ = type;
  return *this;
}

Tween& Tween::setEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::setRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::setId(std::string id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::onComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::linkTo(const Tracked& object) {
  links_.push_back(object.lifeToken());
  return *this;
}

void Tween::play() {
  if (parent_ || killed_ || complete_ || playing_) return;
  playing_ = true;
  heldFrame_ = system_->frame();
}

void Tween::pause() {
  if (!parent_) playing_ = false;
}

void Tween::restart() {
  if (parent_ || killed_) return;
  ++generation_;
  // Before begin there are no start values to put back. checkLinks may kill the tween here, hence
  // the second test of killed_.
  if (begun_ && checkLinks()) rewindTargets();
  if (killed_) return;
  resetRun();
  elapsed_ = system_->lag();
  playing_ = true;
  heldFrame_ = system_->frame();
  // A completed tween has usually been dropped from the system's list, so it must be entered again
  // to be advanced.
  system_->enlist(shared_from_this());
}

void Tween::kill() {
  if (killed_) return;
  killed_ = true;
  playing_ = false;
  ++generation_;
}

void Tween::resetRun() {
  elapsed_ = 0.0;
  loop_ = 0;
  runStarted_ = false;
  complete_ = false;
}

bool Tween::checkLinks() {
  if (killed_) return false;
  for (const auto& link : links_) {
    if (link.expired()) {
      kill();
      return false;
    }
  }
  return true;
}

double Tween::fullDuration() const noexcept {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay_ + duration() * loops_;
}

void Tween::advance(double dt) {
  if (parent_ || !playing_ || complete_ || killed_) return;
  // In the held frame the tween still seeks, to an unchanged time, so with no delay it begins and
  // shows its start at once.
  seek(elapsed_ + (heldFrame_ == system_->frame() ? 0.0 : dt), 0.0);
}

void Tween::callBack(const Callback& callback, double lag) {
  TweenSystem::LagScope scope(*system_, lag);
  callback();
}

void Tween::seek(double elapsed, double lag) {
  if (!checkLinks()) return;
  const unsigned gen = generation_;
  const bool backwards = elapsed < elapsed_;
  elapsed_ = std::max(0.0, elapsed);
  const double t = elapsed_ - delay_;
  if (t < -kEpsilon) {
    // Only a sequence playing back can take a tween back into its delay: show its start.
    if (backwards && runStarted_) {
      rewindTargets();
      resetRun();
      elapsed_ = std::max(0.0, elapsed);
    }
    return;
  }
  if (!runStarted_) {
    runStarted_ = true;
    loop_ = 0;
    if (!begun_) {
      begun_ = true;
      begin();
    }
    startLoop(0);
    if (gen != generation_) return;
  }
  const double d = duration();
  const double played = std::max(0.0, t);
  // A tween of no length is over at once, however it loops.
  const bool done = d <= 0.0 || (loops_ > 0 && played + kEpsilon >= d * loops_);
  // With a duration of 0.5 and 3 loops, 1.2 s played gives floor(2.4), loop 2; at 1.5 s the run is
  // done and stays on loop 2 instead of moving to 3. The INT_MAX - 1 cap keeps the cast in range
  // for endless loops.
  int target = 0;
  if (d > 0.0) {
    target =
        done ? loops_ - 1
             : static_cast<int>(std::min(std::floor((played + kEpsilon) / d), double(INT_MAX - 1)));
  }
  if (backwards) {
    if (!done) complete_ = false;
    loop_ = target;
    renderLag_ = lag;
    render(loop_, done ? d : std::clamp(played - loop_ * d, 0.0, d));
    return;
  }
  // A long step shows the exact end of each loop it crosses before starting the next. With loops
  // of 0.5 s and 1.2 s played, the ends of loops 0 and 1 lie 0.7 s and 0.2 s back, plus lag.
  while (loop_ < target) {
    renderLag_ = lag + std::max(0.0, played - (loop_ + 1) * d);
    render(loop_, d);
    if (gen != generation_) return;
    ++loop_;
    startLoop(loop_);
    if (gen != generation_) return;
  }
  renderLag_ = lag + (done ? std::max(0.0, played - d * std::max(loops_, 1)) : 0.0);
  render(loop_, done ? d : std::clamp(played - loop_ * d, 0.0, d));
  if (gen != generation_ || !done || complete_) return;
  // Set before the callback runs, since a restart made there clears it and must have the last
  // word.
  complete_ = true;
  if (onComplete_) {
    const Callback callback = onComplete_;  // the callback may replace itself
    callBack(callback, renderLag_);
  }
}

void Tween::render(int loop, double local) {
  const double d = duration();
  const bool back = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  // On the way back time is mirrored: 0.2 s into a returning loop of 0.5 s is position 0.3, a
  // fraction of 0.6.
  const double position = back ? d - local : local;
  const double f = d > 0.0 ? position / d : (back ? 0.0 : 1.0);
  // Linear stays in double so sequences keep their timing to the frame.
  apply(ease_ == Ease::Linear ? std::clamp(f, 0.0, 1.0) : evaluate(ease_, static_cast<float>(f)));
}

}  // namespace pounce

// Sequence: a timeline of tweens, intervals and callbacks, played as one tween (its delay,
// loops and ease apply to the whole timeline). Items are placed while it is being built, before
// its first frame; a tween placed in a sequence is driven by it and no longer plays on its own.
//
//   auto s = tweens.sequence();
//   s->append(tweens.move(item, place, 0.35)).prependInterval(j * 0.025);
#pragma once

#include "engine/tween/tween.h"

#include <memory>
#include <vector>

namespace pounce {

class Sequence final : public Tween {
 public:
  explicit Sequence(TweenSystem& system);

  // Tweens are taken as made by the TweenSystem, before they begin: by pointer or, inside a
  // chain of settings, by reference (`append(tweens.move(...)->setEase(Ease::InSine))`).
  /// Places `tween` at the end of the timeline so far.
  Sequence& append(Tween& tween);
  Sequence& append(const TweenPtr& tween);
  /// Places `tween` to start with the tween placed last (at 0 when there is none).
  Sequence& join(Tween& tween);
  Sequence& join(const TweenPtr& tween);
  /// Places `tween` at `seconds` from the timeline's start.
  Sequence& insert(double seconds, Tween& tween);
  Sequence& insert(double seconds, const TweenPtr& tween);
  /// Lengthens the timeline by a pause of `seconds` at its end.
  Sequence& appendInterval(double seconds);
  /// Moves everything placed so far later by `seconds`, leaving a pause at the start.
  Sequence& prependInterval(double seconds);
  /// Calls `callback` once per loop when the timeline reaches its end so far.
  Sequence& appendCallback(Callback callback);
  /// Calls `callback` once per loop when the timeline reaches `seconds`.
  Sequence& insertCallback(double seconds, Callback callback);

  [[nodiscard]] double duration() const override { return duration_; }

 protected:
  void apply(double easedFraction) override;
  void rewindTargets() override;
  void resetRun() override;
  void startLoop(int loop) override;

 private:
  struct Item {
    double start = 0.0;
    TweenPtr tween;  // empty for a callback
    Callback callback;
    bool done = false;  // finished (or fired) in the current loop
    [[nodiscard]] double end() const { return tween ? start + tween->fullDuration() : start; }
  };

  /// True when the timeline may still change; logs why not otherwise.
  bool editable() const;
  bool place(double start, Tween* tween);
  void forwardTo(double position);
  /// Brings every item that has started up to `position`, which lies `lag` game seconds before
  /// the frame's time; false once a callback took the sequence over.
  bool stepTo(double position, double lag, unsigned gen);
  void backwardTo(double position);

  std::vector<Item> items_;
  double duration_ = 0.0;
  double lastStart_ = 0.0;  // where join() places
  double position_ = 0.0;   // seconds into the current loop
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace pounce

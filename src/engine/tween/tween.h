// Tween: something that plays over game time once started: a change of a value (a node's
// position, rotation or scale, or any float or vector behind a getter and a setter) or a
// sequence of them. It waits out its delay, plays its loops with its ease, then calls back once.
// Tweens are made by the TweenSystem and advanced by it in the frame's tween phase.
//
//   auto t = tweens.move(node, {0, 1, 0}, 0.35);
//   t->setEase(Ease::InSine).setDelay(0.1).onComplete([this] { Landed(); });
#pragma once

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pounce {

class Sequence;
class TweenSystem;

/// How a loop after the first begins: from the start again, or back the way it came.
enum class LoopType : std::uint8_t { Restart, Yoyo };

inline constexpr NameTable<LoopType, 2> kLoopTypeNames{
    {{"restart", LoopType::Restart}, {"yoyo", LoopType::Yoyo}}};

template <>
struct FieldTraits<LoopType> : detail::NamedEnumFieldTraits<LoopType, kLoopTypeNames> {};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  explicit Tween(TweenSystem& system);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // Settings; set them before the tween begins (its first frame).
  /// Game seconds to wait before the first loop (once, not before every loop). Default 0.
  Tween& setDelay(double seconds);
  /// How many times to play: 1 (default), n, or -1 for ever (0 counts as 1). Inside a sequence
  /// a tween that loops for ever plays once.
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  /// Default kDefaultEase for value tweens, Linear for sequences (the sequence's own timeline).
  Tween& setEase(Ease ease);
  /// Value tweens: the end value is added to the value read at the start (for rotations: a turn
  /// by it about the start's own axes). Sequences ignore it.
  Tween& setRelative(bool relative = true);
  /// An identifier for the caller's own bookkeeping.
  Tween& setId(std::string id);
  /// Called once, when the last loop ends; never after kill() nor once a linked object is gone.
  /// It may create, restart or kill tweens (this one too).
  Tween& onComplete(Callback callback);
  /// Ends the tween quietly (no callback) once `object` is destroyed. Node tweens are linked
  /// to their node already; link value tweens to whatever owns the getter and setter.
  Tween& linkTo(const Tracked& object);

  // Control. A tween inside a sequence is driven by its sequence; these ignore it.
  /// Starts or resumes; a complete or killed tween stays as it is (use restart()).
  void play();
  void pause();
  /// Back to its start values and from the beginning, delay included; also after it completed.
  void restart();
  /// Stops where it is, for good; its completion callback will not run.
  void kill();

  [[nodiscard]] bool isPlaying() const noexcept { return playing_ && !complete_ && !killed_; }
  [[nodiscard]] bool isComplete() const noexcept { return complete_; }
  [[nodiscard]] bool isKilled() const noexcept { return killed_; }
  [[nodiscard]] bool inSequence() const noexcept { return parent_ != nullptr; }
  [[nodiscard]] double delay() const noexcept { return delay_; }
  [[nodiscard]] int loops() const noexcept { return loops_; }
  [[nodiscard]] LoopType loopType() const noexcept { return loopType_; }
  [[nodiscard]] Ease ease() const noexcept { return ease_; }
  [[nodiscard]] const std::string& id() const noexcept { return id_; }
  /// Game seconds of one loop.
  [[nodiscard]] virtual double duration() const = 0;
  /// Delay plus every loop; infinity for a tween that loops for ever.
  [[nodiscard]] double fullDuration() const noexcept;
  /// Game seconds played since the start, delay included.
  [[nodiscard]] double elapsed() const noexcept { return elapsed_; }

 protected:
  /// The first time the tween leaves its delay: read the start values.
  virtual void begin() {}
  /// Shows the tween at `easedFraction` of one loop (0 start, 1 end; may overshoot).
  virtual void apply(double easedFraction) = 0;
  /// Puts the targets back at their start values (only called once begun).
  virtual void rewindTargets() {}
  /// Forgets the progress of this run (restart, or a sequence's new loop).
  virtual void resetRun();
  /// A loop begins (0 for the first).
  virtual void startLoop(int /*loop*/) {}

  [[nodiscard]] bool begun() const noexcept { return begun_; }
  [[nodiscard]] bool relative() const noexcept { return relative_; }
  /// True while every linked object lives; kills the tween quietly otherwise.
  bool checkLinks();
  /// Game seconds from the moment the render in progress stands for to the frame's time (a
  /// frame usually steps past the exact end of a loop or an item).
  [[nodiscard]] double renderLag() const noexcept { return renderLag_; }
  /// Runs a callback of this tween for an event `lag` game seconds before the frame's time;
  /// tweens made or restarted by it start that far along, so chains keep exact time.
  void callBack(const Callback& callback, double lag);
  /// Changes with restart and kill, so a loop driving this tween can tell that a callback it
  /// ran has taken the tween over.
  [[nodiscard]] unsigned generation() const noexcept { return generation_; }

  static constexpr double kEpsilon = 1e-9;  ///< game seconds; the same slack routines allow

 private:
  friend class Sequence;
  friend class TweenSystem;
  /// The system's per-frame step of a top-level tween.
  void advance(double dt);
  /// Plays forward (or, inside a yoyo sequence, back) to `elapsed` seconds since the start;
  /// `lag`: game seconds from the moment `elapsed` stands for to the frame's time.
  void seek(double elapsed, double lag);
  void render(int loop, double local);

  TweenSystem* system_;
  Sequence* parent_ = nullptr;
  std::vector<std::weak_ptr<LifeToken>> links_;
  Callback onComplete_;
  std::string id_;
  double delay_ = 0.0;
  double elapsed_ = 0.0;
  double renderLag_ = 0.0;
  long long heldFrame_ = -1;  // the frame in which it (re)started playing: not advanced then
  int loops_ = 1;
  int loop_ = 0;
  unsigned generation_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = kDefaultEase;
  bool relative_ = false;
  bool playing_ = true;
  bool begun_ = false;       // start values read (kept across restarts)
  bool runStarted_ = false;  // this run has left its delay
  bool complete_ = false;
  bool killed_ = false;
  bool listed_ = false;  // in the system's list of top-level tweens
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace pounce

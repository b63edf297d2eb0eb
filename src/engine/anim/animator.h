// Animator: runs an AnimatorController on its node. Game code sets parameters by name; each
// frame the animation system advances the current state (and the state being faded to),
// starts at most one transition, writes the pose to the nodes below and fires clip events.
//
// During a transition the current state stays the source until the fade ends; only then does
// currentStateName() name the target. Triggers stay set until a transition that tests them
// starts (which clears them) or resetTrigger.
#pragma once

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_playback.h"
#include "engine/anim/pose_channels.h"
#include "engine/core/reflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pounce {

class Animator final : public AnimatedComponent {
  POUNCE_COMPONENT(Animator)

 public:
  static void reflect(Reflector<Animator>& r);

  /// The state machine; replacing it starts the new one from its default state and defaults.
  std::shared_ptr<AnimatorController> controller;
  /// Playback speed of the whole machine (times the controller's own); 1 is normal, 0 holds.
  float speed = 1.0f;

  // Parameters by name. An unknown name, or one of another type, logs one warning per name
  // and changes nothing (getters then read false or 0).
  void setBool(std::string_view name, bool value);
  [[nodiscard]] bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  [[nodiscard]] float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  [[nodiscard]] int getInteger(std::string_view name) const;
  /// Sets a trigger; it stays set until a transition that tests it starts.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  /// Name of the current state of layer 0 (the source while a transition runs); empty without a
  /// controller.
  [[nodiscard]] std::string_view currentStateName() const noexcept;
  /// Passes of the current state so far: 0 on entry, 1 at the clip's end, 2.5 halfway through a
  /// looping clip's third pass (a non-looping clip holds its last pose and keeps counting).
  [[nodiscard]] double normalizedTime() const noexcept;
  [[nodiscard]] bool isInTransition() const noexcept { return fading_; }
  /// The state being faded to, or empty when no transition runs.
  [[nodiscard]] std::string_view nextStateName() const noexcept;
  /// Enters the state at once from its start, cutting any transition; an unknown name logs one
  /// warning and changes nothing.
  void play(std::string_view stateName);

  void advance(double dt) override;

 protected:
  void restart() override;

 private:
  struct StatePlay {
    int state = 0;
    ClipPlayback clock;
  };

  bool ensureBound();
  [[nodiscard]] const AnimatorController* source() const noexcept;  // the controller, if usable
  [[nodiscard]] int initialState() const noexcept;
  [[nodiscard]] int lookup(std::string_view name, ParameterType type, const char* call) const;
  [[nodiscard]] double read(std::string_view name, ParameterType type, const char* call) const;
  void write(std::string_view name, ParameterType type, const char* call, double value);
  void warnOnce(std::string_view key, const std::string& text) const;
  void enter(StatePlay& play, int state);
  void step(StatePlay& play, double machineDelta);
  [[nodiscard]] double normalizedOf(const StatePlay& play) const noexcept;
  [[nodiscard]] bool holds(const TransitionCondition& c) const noexcept;
  [[nodiscard]] bool ready(const AnimatorTransition& t, double previousNormalized) const;
  void startTransition(double previousNormalized);
  void begin(const AnimatorTransition& t);
  void writePose();

  std::shared_ptr<AnimatorController> bound_;  // the controller the run-time state below belongs to
  std::vector<double> values_;                 // parameter values, by parameter index
  StatePlay current_;
  StatePlay next_;
  bool fading_ = false;
  double fadeElapsed_ = 0.0;  // machine seconds into the transition
  double fadeDuration_ = 0.0;
  PoseChannels pose_;
  std::vector<int> bindingOfState_;  // empty until the pose is first written
  std::vector<const ClipEvent*> passed_;
  std::vector<const AnimationClip*> passedClips_;
  mutable std::unordered_set<std::string> warnedNames_;
  std::unordered_set<const ClipEvent*> warnedEvents_;
};

/// True when the current state of layer 0 is named `stateName` and its normalized time is
/// below 1 (a state that has played through once no longer counts).
[[nodiscard]] bool isPlaying(const Animator& animator, std::string_view stateName) noexcept;

}  // namespace pounce

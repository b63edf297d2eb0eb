/*
 * Runs a state machine over animation clips: parameters set by name feed the transition
 * conditions, and each advance steps the playing states, may start one transition, writes the
 * blended pose and then fires the clip events passed. The run-time state belongs to bound_, and
 * ensureBound rebuilds it when controller has been replaced, so setters, play, restart and advance
 * call it first. The const getters cannot rebind; until that happens they answer with the new
 * controller's defaults, an empty name or zero.
 */
#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace pounce {

void Animator::reflect(Reflector<Animator>& r) {
  r.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

// --- parameters ---

void Animator::warnOnce(std::string_view key, const std::string& text) const {
  if (warnedNames_.emplace(key).second) {
    log::warning(text);
  }
}

// A controller without states counts as none, so code that got past this test may index states.
const AnimatorController* Animator::source() const noexcept {
  const AnimatorController* c = controller.get();
  return c && !c->states.empty() ? c : nullptr;
}

// Returns an index only when both name and type match, otherwise -1 after a warning. The name
// alone is the key, shared with play, so a second kind of misuse of the same name stays silent.
int Animator::lookup(std::string_view name, ParameterType type, const char* call) const {
  const AnimatorController* c = source();
  if (!c) {
    warnOnce(name, fmt::format("anim: [{}] Animator has no controller; {}(\"{}\") is ignored",
                               node().path(), call, name));
    return -1;
  }
  const int i = c->findParameter(name);
  if (i < 0) {
    warnOnce(name,
             fmt::format("anim: [{}] controller \"{}\" has no parameter \"{}\"; {} is ignored",
                         node().path(), c->name, name, call));
    return -1;
  }
  const ParameterType actual = c->parameters[static_cast<std::size_t>(i)].type;
  if (actual != type) {
    warnOnce(
        name,
        fmt::format(
            "anim: [{}] parameter \"{}\" of controller \"{}\" is a {}, not a {}; {} is ignored",
            node().path(), name, c->name, parameterTypeName(actual), parameterTypeName(type),
            call));
    return -1;
  }
  return i;
}

double Animator::read(std::string_view name, ParameterType type, const char* call) const {
  const int i = lookup(name, type, call);
  if (i < 0) {
    return 0.0;
  }
  // values_ still belongs to the previous controller, so the index would read the wrong table; the
  // default is what binding will load.
  if (bound_ != controller) {
    return controller->parameters[static_cast<std::size_t>(i)].defaultValue;
  }
  return values_[static_cast<std::size_t>(i)];
}

void Animator::write(std::string_view name, ParameterType type, const char* call, double value) {
  // Must come before lookup, so that the index found in controller fits values_. A value set
  // before the component is enabled survives, because restart does not reload values_ for a
  // controller already bound.
  ensureBound();
  const int i = lookup(name, type, call);
  if (i >= 0) {
    values_[static_cast<std::size_t>(i)] = value;
  }
}

void Animator::setBool(std::string_view name, bool value) {
  write(name, ParameterType::Bool, "setBool", value ? 1.0 : 0.0);
}
bool Animator::getBool(std::string_view name) const {
  return read(name, ParameterType::Bool, "getBool") != 0.0;
}
void Animator::setFloat(std::string_view name, float value) {
  write(name, ParameterType::Float, "setFloat", static_cast<double>(value));
}
float Animator::getFloat(std::string_view name) const {
  return static_cast<float>(read(name, ParameterType::Float, "getFloat"));
}
void Animator::setInteger(std::string_view name, int value) {
  write(name, ParameterType::Int, "setInteger", static_cast<double>(value));
}
int Animator::getInteger(std::string_view name) const {
  return static_cast<int>(read(name, ParameterType::Int, "getInteger"));
}
void Animator::setTrigger(std::string_view name) {
  write(name, ParameterType::Trigger, "setTrigger", 1.0);
}
void Animator::resetTrigger(std::string_view name) {
  write(name, ParameterType::Trigger, "resetTrigger", 0.0);
}

// --- states ---

bool Animator::ensureBound() {
  // Two null pointers also compare equal, so the answer still has to come from source().
  if (bound_ == controller) {
    return source() != nullptr;
  }
  // What follows is indexed by, or points into, the old controller and cannot be kept. Emptying
  // bindingOfState_ makes writePose bind the new clips.
  bound_ = controller;
  pose_.clear();
  bindingOfState_.clear();
  warnedEvents_.clear();
  values_.clear();
  fading_ = false;
  if (!source()) {
    return false;
  }
  for (const AnimatorParameter& p : bound_->parameters) {
    values_.push_back(p.defaultValue);
  }
  enter(current_, initialState());
  return true;
}

// An index out of range falls back to state 0, which exists because callers have checked source()
// first.
int Animator::initialState() const noexcept {
  const int d = controller->defaultState;
  return d >= 0 && static_cast<std::size_t>(d) < controller->states.size() ? d : 0;
}

void Animator::restart() {
  if (!ensureBound()) {
    return;
  }
  // The clock starts over but parameters keep their values, so a trigger set while disabled can
  // still fire.
  enter(current_, initialState());
  fading_ = false;
}

void Animator::enter(StatePlay& play, int state) {
  play.state = state;
  play.clock.restart();
}

void Animator::play(std::string_view stateName) {
  if (!ensureBound()) {
    warnOnce(stateName,
             fmt::format("anim: [{}] Animator has no controller; play(\"{}\") is ignored",
                         node().path(), stateName));
    return;
  }
  const int s = bound_->findState(stateName);
  if (s < 0) {
    warnOnce(stateName,
             fmt::format("anim: [{}] controller \"{}\" has no state \"{}\"; Play is ignored",
                         node().path(), bound_->name, stateName));
    return;
  }
  // Unlike begin, this leaves triggers as they are.
  enter(current_, s);
  fading_ = false;
}

std::string_view Animator::currentStateName() const noexcept {
  const AnimatorController* c = source();
  if (!c) {
    return {};
  }
  // current_.state is an index into the old controller here, so name the state that binding will
  // enter.
  if (bound_ != controller) {
    return c->states[static_cast<std::size_t>(initialState())].name;
  }
  return c->states[static_cast<std::size_t>(current_.state)].name;
}

std::string_view Animator::nextStateName() const noexcept {
  if (!fading_ || !source() || bound_ != controller) {
    return {};
  }
  return bound_->states[static_cast<std::size_t>(next_.state)].name;
}

double Animator::normalizedTime() const noexcept {
  if (!source() || bound_ != controller) {
    return 0.0;
  }
  return normalizedOf(current_);
}

// The time is not wrapped: 5 seconds into a looping state of length 2 gives 2.5, two full passes
// and half of the third.
double Animator::normalizedOf(const StatePlay& play) const noexcept {
  return play.clock.time / bound_->states[static_cast<std::size_t>(play.state)].length();
}

// --- the frame ---

void Animator::step(StatePlay& play, double machineDelta) {
  const AnimatorState& s = bound_->states[static_cast<std::size_t>(play.state)];
  // Speeds multiply: a machine delta of 0.02 with state speed 1.5 and a parameter value of 2 moves
  // the clock by 0.06.
  double delta = machineDelta * s.speed;
  if (s.speedParameter >= 0) {
    delta *= values_[static_cast<std::size_t>(s.speedParameter)];
  }
  play.clock.advance(s.clip.get(), s.length(), s.loop, delta, passed_);
  // resize fills only the new tail, so each event added by this step is paired with this state's
  // clip and earlier pairs stay as they were.
  passedClips_.resize(passed_.size(), s.clip.get());
}

// Only tests; a trigger is cleared in begin, so one that is seen but does not lead to a transition
// stays set. Exact equality works for floats because values, defaults and thresholds read from
// JSON are all rounded to float.
bool Animator::holds(const TransitionCondition& c) const noexcept {
  const double v = values_[static_cast<std::size_t>(c.parameter)];
  switch (c.mode) {
    case ConditionMode::IsTrue:
    case ConditionMode::Trigger:
      return v != 0.0;
    case ConditionMode::IsFalse:
      return v == 0.0;
    case ConditionMode::Greater:
      return v > c.threshold;
    case ConditionMode::Less:
      return v < c.threshold;
    case ConditionMode::Equals:
      return v == c.threshold;
    case ConditionMode::NotEquals:
      return v != c.threshold;
  }
  return false;
}

// An exit time e is reached once normalized time n is at e. On a looping state with e below 1,
// it is reached again in every pass, from that pass's exit point to its end; crossing the exit
// point and the pass's end in one update counts too.
bool Animator::ready(const AnimatorTransition& t, double previousNormalized) const {
  if (t.exitTime) {
    const double e = *t.exitTime;
    const double n = normalizedOf(current_);
    if (n < e) {
      return false;
    }
    const bool loop = bound_->states[static_cast<std::size_t>(current_.state)].loop;
    // With e = 0.75, going from 0.70 to 1.10 is ready: the fraction 0.10 is below e, but floor(n -
    // e) rose from -1 to 0. Going from 1.05 to 1.10 is not, as both floors are 0.
    if (loop && e < 1.0 && n - std::floor(n) < e &&
        std::floor(n - e) <= std::floor(previousNormalized - e)) {
      return false;
    }
  }
  // With no conditions this is true, so an exit time alone is enough.
  return std::all_of(t.conditions.begin(), t.conditions.end(),
                     [this](const auto& c) { return holds(c); });
}

void Animator::begin(const AnimatorTransition& t) {
  for (const TransitionCondition& c : t.conditions) {
    if (c.mode == ConditionMode::Trigger) {
      values_[static_cast<std::size_t>(c.parameter)] = 0.0;
    }
  }
  // A fade of zero length would make writePose divide by zero, so the switch happens at once.
  if (t.duration <= 0.0f) {
    enter(current_, t.to);
    return;
  }
  enter(next_, t.to);
  fading_ = true;
  fadeElapsed_ = 0.0;
  fadeDuration_ = t.duration;
}

// Any-state transitions go before the state's own, and in each list the first ready one wins.
// Skipping the current state keeps a condition that stays true from restarting its target over and
// over.
void Animator::startTransition(double previousNormalized) {
  for (const AnimatorTransition& t : bound_->anyStateTransitions) {
    if (t.to == current_.state && !t.toSelf) {
      continue;
    }
    if (ready(t, previousNormalized)) {
      return begin(t);
    }
  }
  for (const AnimatorTransition& t :
       bound_->states[static_cast<std::size_t>(current_.state)].transitions) {
    if (ready(t, previousNormalized)) {
      return begin(t);
    }
  }
}

void Animator::writePose() {
  const auto& states = bound_->states;
  // Binds all states at the first write after a rebind; -1 marks a state without a clip, which is
  // then not sampled.
  if (bindingOfState_.empty()) {
    for (const AnimatorState& s : states) {
      bindingOfState_.push_back(s.clip ? pose_.bind(*s.clip, node()) : -1);
    }
  }
  auto sample = [&](const StatePlay& p, int slot) {
    const AnimatorState& s = states[static_cast<std::size_t>(p.state)];
    const int b = bindingOfState_[static_cast<std::size_t>(p.state)];
    if (b >= 0) {
      pose_.sample(b, p.clock.clipTime(s.length(), s.loop), slot);
    }
  };
  sample(current_, 0);
  float weight = 0.0f;
  if (fading_) {
    sample(next_, 1);
    // 0.1 seconds into a fade of 0.25 gives 0.4; the clamp catches a last step that overshoots the
    // end.
    weight = static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
  }
  pose_.write(weight);
}

void Animator::advance(double dt) {
  if (!ensureBound()) {
    return;
  }
  const std::shared_ptr<AnimatorController> keep = bound_;  // an event may replace the controller
  const double machine = dt * bound_->speed * speed;
  passed_.clear();
  passedClips_.clear();
  // Taken before step moves the clock, because ready compares both times to see whether an exit
  // point was crossed.
  const double before = normalizedOf(current_);
  step(current_, machine);
  bool fadeEnds = false;
  if (fading_) {
    step(next_, machine);
    // A negative speed may turn the clocks back but never the fade, and a speed of 0 pauses it.
    fadeElapsed_ += std::max(0.0, machine);
    fadeEnds = fadeElapsed_ >= fadeDuration_;
  } else {
    // Not reached during a fade, so a fade cannot be interrupted by another transition. One
    // started here is written with weight 0 and begins to move on the next advance.
    startTransition(before);
  }
  // The last write of a fade is at full weight: what only the source moved returns to rest.
  writePose();
  if (fadeEnds) {
    // Copies the clock too, so the target plays on from where the fade brought it.
    current_ = next_;
    fading_ = false;
  }
  if (passed_.empty()) {
    return;
  }
  // Handlers may call back into this animator (Play, parameters), so walk copies.
  const std::vector<const ClipEvent*> events = passed_;
  // The pointers outlast a handler that rebinds this animator, since keep still holds the
  // controller whose states own the clips.
  const std::vector<const AnimationClip*> clips = passedClips_;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!isActiveAndEnabled()) {
      break;  // switched off by an earlier event: playback has stopped
    }
    dispatchClipEvent(node(), *clips[i], *events[i], warnedEvents_);
  }
}

bool isPlaying(const Animator& animator, std::string_view stateName) noexcept {
  return animator.currentStateName() == stateName && animator.normalizedTime() < 1.0;
}

}  // namespace pounce

/*
 * Builds sounds one sample at a time and then edits the finished buffers in place. Noise,
 * Oscillator and Svf carry state from one call to the next, so each voice or filter path needs its
 * own object, called once per frame in order. Curves and envelopes keep no running state and
 * depend only on the time passed in, so they can be read at any moment.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Residual that removes the step of a discontinuity at phase 0 (polyBLEP).
float blep(double t, double dt) {
  // Just after the wrap the result is -(1 - t)^2 with t rescaled to 0..1, and just before it (1 +
  // t)^2 with t in -1..0. Subtracted from a saw, these bring both sides of the jump from 1 to -1
  // to meet at 0. With dt at 0 neither branch runs, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

}  // namespace

std::size_t framesIn(double seconds) {
  return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
}

float noteHz(float midiNote) {
  return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

float Noise::uniform() {
  // Xorshift can never leave a state of 0, which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float Noise::white() {
  return uniform() * 2.0f - 1.0f;
}

float Oscillator::advance(float hz) {
  const auto current = static_cast<float>(phase_);
  phase_ += static_cast<double>(hz) / kRate;
  // Taking off the floor keeps the phase in one period even for negative frequencies: -0.1 becomes
  // 0.9.
  phase_ -= std::floor(phase_);
  return current;
}

float Oscillator::sine(float hz) {
  return std::sin(2.0f * kPi * advance(hz));
}

float Oscillator::saw(float hz) {
  const double dt = std::abs(hz) / kRate;
  const double t = advance(hz);
  return static_cast<float>(2.0 * t - 1.0) - blep(t, dt);
}

float Oscillator::pulse(float hz, float duty) {
  const double dt = std::abs(hz) / kRate;
  const double t = advance(hz);
  // Shifts the phase so the falling edge lands on 0, where blep expects a step. With duty 0.3, t =
  // 0.31 gives 0.01 and t = 0.29 gives 0.99.
  double falling = t - duty;
  falling -= std::floor(falling);
  const float naive = t < duty ? 1.0f : -1.0f;
  return naive + blep(t, dt) - blep(falling, dt);
}

float Oscillator::triangle(float hz) {
  const float t = advance(hz);
  return 4.0f * std::abs(t - 0.5f) - 1.0f;
}

Curve::Span Curve::spanAt(float t) const {
  // Needs at least one point, and times in ascending order.
  if (t <= points_.front().first) return {points_.front().second, points_.front().second, 0.0f};
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    // Because earlier points have been passed, t0 <= t < t1 holds here, so two points at the same
    // time make a clean jump and never a zero divisor.
    if (t < t1) {
      const auto& [t0, v0] = points_[i - 1];
      return {v0, v1, (t - t0) / (t1 - t0)};
    }
  }
  return {points_.back().second, points_.back().second, 0.0f};
}

float Curve::at(float t) const {
  const Span s = spanAt(t);
  return s.from + (s.to - s.from) * s.fraction;
}

float Curve::expAt(float t) const {
  const Span s = spanAt(t);
  // Halfway from 200 to 800 gives 400, not 500: equal steps in time are equal ratios.
  return s.fraction == 0.0f ? s.from : s.from * std::pow(s.to / s.from, s.fraction);
}

float envelope(float t, float attack, float release, float length) {
  if (t < 0.0f || t >= length) {
    return 0.0f;
  }
  const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
  const float fall = release > 0.0f ? std::min(1.0f, (length - t) / release) : 1.0f;
  // If attack and release overlap, the peak stays below 1: with both at 0.1 s and a length of 0.1
  // s it reaches 0.5.
  return std::min(rise, fall);
}

float strike(float t, float attack, float decay) {
  if (t < 0.0f) {
    return 0.0f;
  }
  // An attack of 0 never gets here, so the division is sound.
  if (t < attack) {
    return t / attack;
  }
  return std::exp(-(t - attack) / decay);
}

Svf::Out Svf::process(float x, float cutoffHz, float q) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
  // 19845 Hz.
  const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kRate);
  const float g = std::tan(kPi * fc / kRate);
  const float k = 1.0f / std::max(q, 0.05f);
  const float a1 = 1.0f / (1.0f + g * (g + k));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = x - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  // Stores the integrator state for the next sample, so a second call in the same frame would
  // advance the filter twice.
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, k * v1, x - k * v1 - v2};
}

void normalize(Signal& signal, float peak) {
  float largest = 0.0f;
  for (float s : signal) {
    largest = std::max(largest, std::abs(s));
  }
  if (largest > 0.0f) {
    const float scale = peak / largest;
    for (float& s : signal) {
      s *= scale;
    }
  }
}

void fadeEdges(Signal& signal, double fadeIn, double fadeOut) {
  const std::size_t in = std::min(framesIn(fadeIn), signal.size());
  const std::size_t out = std::min(framesIn(fadeOut), signal.size());
  for (std::size_t i = 0; i < in; ++i) {
    // The first sample becomes exactly 0, and the loop below does the same to the last.
    signal[i] *= static_cast<float>(i) / static_cast<float>(in);
  }
  for (std::size_t i = 0; i < out; ++i) {
    signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  }
}

void mixInto(Signal& target, const Signal& source, std::size_t at, float gain, bool wrap) {
  if (target.empty()) {
    return;
  }
  for (std::size_t i = 0; i < source.size(); ++i) {
    std::size_t j = at + i;
    if (j >= target.size()) {
      if (!wrap) {
        return;
      }
      j %= target.size();
    }
    target[j] += gain * source[i];
  }
}

void foldLoop(Signal& signal, std::size_t loopFrames) {
  // The tail is what lies past the loop point, at most one loop long, and 0 if the signal is too
  // short. A 1.8 s signal looped at 1.6 s has 0.2 s.
  const std::size_t tail =
      std::min(signal.size() - std::min(signal.size(), loopFrames), loopFrames);
  for (std::size_t i = 0; i < tail; ++i) {
    const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(tail);
    const float fadeIn = std::sin(0.5f * kPi * x);
    const float fadeOut = std::cos(0.5f * kPi * x);
    // The new start is nearly signal[loopFrames], the frame that naturally follows the last one
    // kept, so the jump back is smooth.
    signal[i] = signal[i] * fadeIn + signal[loopFrames + i] * fadeOut;
  }
  signal.resize(std::min(signal.size(), loopFrames));
}

float saturate(float x, float drive) {
  // Dividing by tanh(drive) keeps an input of 1 at 1; drive must not be 0.
  return std::tanh(x * drive) / std::tanh(drive);
}

}  // namespace synth

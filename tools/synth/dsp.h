// A small DSP kit for making the game's default sounds offline: oscillators, noise, curves,
// envelopes, filters and buffer helpers. Everything is deterministic: noise comes from seeded
// generators and nothing reads the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace synth {

/// Sample rate of every generated clip, in Hz.
inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

/// Mono samples at kRate, nominally in -1..1.
using Signal = std::vector<float>;

/// Whole frames in `seconds` of audio.
[[nodiscard]] std::size_t framesIn(double seconds);
/// Time in seconds of frame `i`.
[[nodiscard]] inline float timeOf(std::size_t i) {
  return static_cast<float>(i) / kRate;
}
/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
[[nodiscard]] float noteHz(float midiNote);

/// White noise from a fixed seed (xorshift32).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1) {}
  /// Uniform in -1..1.
  float white();
  /// Uniform in 0..1.
  float uniform();

 private:
  std::uint32_t state_;
};

/// A phase accumulator; each call advances one sample at the given frequency.
class Oscillator {
 public:
  float sine(float hz);
  /// Band-limited (polyBLEP) sawtooth.
  float saw(float hz);
  /// Band-limited (polyBLEP) pulse; `duty` is the high fraction of the period.
  float pulse(float hz, float duty = 0.5f);
  float triangle(float hz);

 private:
  float advance(float hz);
  double phase_ = 0;
};

/// A piecewise-linear curve through (time, value) points; flat before the first and after the
/// last point.
class Curve {
 public:
  Curve(std::initializer_list<std::pair<float, float>> points) : points_(points) {}
  [[nodiscard]] float at(float t) const;
  /// Interpolates in the log domain: the right shape for pitch and filter sweeps (values > 0).
  [[nodiscard]] float expAt(float t) const;

 private:
  /// The values around `t` and how far between them it lies (0..1); one value when outside.
  struct Span {
    float from, to, fraction;
  };
  [[nodiscard]] Span spanAt(float t) const;
  std::vector<std::pair<float, float>> points_;
};

/// Linear attack to 1 over `attack` s, hold, then linear release to 0 ending at `length` s.
[[nodiscard]] float envelope(float t, float attack, float release, float length);
/// Linear attack over `attack` s, then exponential decay with time constant `decay` s.
[[nodiscard]] float strike(float t, float attack, float decay);

/// Topology-preserving state-variable filter; cutoff and Q may change every sample.
class Svf {
 public:
  struct Out {
    float low;
    float band;  ///< Normalised: unity gain at the cutoff.
    float high;
  };
  Out process(float x, float cutoffHz, float q);
  float lowpass(float x, float cutoffHz, float q = 0.707f) { return process(x, cutoffHz, q).low; }
  float bandpass(float x, float cutoffHz, float q) { return process(x, cutoffHz, q).band; }
  float highpass(float x, float cutoffHz, float q = 0.707f) { return process(x, cutoffHz, q).high; }

 private:
  float ic1_ = 0;
  float ic2_ = 0;
};

/// Scales `signal` so its largest absolute sample is `peak`; silence stays silent.
void normalize(Signal& signal, float peak);
/// Short linear fades at both ends so a one-shot clip starts and ends without a click.
void fadeEdges(Signal& signal, double fadeIn, double fadeOut);
/// Adds `source` times `gain` into `target` from frame `at`; past the end it wraps to the start
/// when `wrap` (for loops), else it is dropped.
void mixInto(Signal& target, const Signal& source, std::size_t at, float gain, bool wrap);
/// Makes `signal` loop seamlessly at `loopFrames`: the material after the loop point is
/// cross-faded (equal power) into the start, then the signal is cut to `loopFrames`.
void foldLoop(Signal& signal, std::size_t loopFrames);
/// Soft saturation for grit.
[[nodiscard]] float saturate(float x, float drive);

}  // namespace synth

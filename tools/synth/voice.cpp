/*
 * Renders a voice sample by sample: a saw at a wandering pitch is low-passed, mixed with noise,
 * run through parallel formant filters, then scaled by loudness and saturated.
 */
#include "voice.h"

#include <cmath>

namespace synth {

Signal speak(const VoiceShape& shape) {
  Signal out(framesIn(shape.seconds));
  // These live outside the loop because they carry state from one sample to the next.
  Oscillator source;
  Oscillator vibrato;
  Noise noise(shape.seed);
  Svf wander;
  Svf tilt;
  Svf body;
  Svf f1;
  Svf f2;
  Svf f3;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float drift = wander.lowpass(noise.white(), 6.0f) * 8.0f * shape.jitter;
    const float wobble = vibrato.sine(shape.vibratoHz) * shape.vibratoDepth;
    // Wobble and drift are fractions of the pitch: at 1000 Hz, a wobble of 0.025 alone gives 1025
    // Hz.
    const float f0 = shape.pitch.expAt(t) * (1.0f + wobble + drift);
    const float buzz = tilt.lowpass(source.saw(f0), 4000.0f);
    const float excitation = buzz * (1.0f - shape.breath) + noise.white() * shape.breath;
    const float q = shape.formantQ;
    const float shaped = f1.bandpass(excitation, shape.formant1.expAt(t), q) +
                         0.6f * f2.bandpass(excitation, shape.formant2.expAt(t), q) +
                         0.25f * f3.bandpass(excitation, shape.formant3.expAt(t), q) +
                         0.2f * body.lowpass(buzz, 2.0f * f0);
    out[i] = saturate(shaped * shape.loudness.at(t), shape.drive);
  }
  return out;
}

}  // namespace synth

// A source-filter voice for the creature and human sounds: a buzzing source at a gliding pitch,
// shaped by three moving formants (the resonances that make "ee" differ from "ow").
#pragma once

#include "dsp.h"

#include <cstdint>

namespace synth {

struct VoiceShape {
  double seconds;
  Curve pitch;     ///< Fundamental in Hz over time.
  Curve formant1;  ///< Formant centres in Hz over time.
  Curve formant2;
  Curve formant3;
  Curve loudness;  ///< Amplitude 0..1 over time.
  float formantQ = 6.0f;
  float breath = 0.05f;  ///< Share of noise mixed into the source.
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  ///< Fraction of the pitch.
  float jitter = 0.0f;        ///< Slow random pitch wander, fraction of the pitch.
  float drive = 1.0f;         ///< Saturation for rough voices; 1 is nearly clean.
  std::uint32_t seed = 1;
};

/// Renders the voice; not normalised.
[[nodiscard]] Signal speak(const VoiceShape& shape);

}  // namespace synth

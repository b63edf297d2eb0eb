// The cat's voice (meow, trill, purr) and the dog's bark.
#include "recipes.h"
#include "voice.h"

#include <algorithm>
#include <cmath>

namespace synth {

// "mee-ow": the pitch rises then falls while the mouth opens from "ee" to "ow".
Signal makeMeow() {
  // Curve points are (seconds, value) and the last ones sit at 0.8, the clip length, so a change
  // to .seconds means moving them too.
  return speak(VoiceShape{
      .seconds = 0.8,
      .pitch = {{0.0f, 520.0f}, {0.08f, 600.0f}, {0.3f, 790.0f}, {0.45f, 760.0f}, {0.8f, 430.0f}},
      .formant1 =
          {{0.0f, 350.0f}, {0.15f, 420.0f}, {0.35f, 850.0f}, {0.6f, 650.0f}, {0.8f, 450.0f}},
      .formant2 =
          {{0.0f, 2300.0f}, {0.15f, 2200.0f}, {0.35f, 1500.0f}, {0.6f, 1000.0f}, {0.8f, 800.0f}},
      .formant3 = {{0.0f, 3300.0f}, {0.8f, 2700.0f}},
      .loudness = {{0.0f, 0.0f}, {0.06f, 0.7f}, {0.3f, 1.0f}, {0.55f, 0.8f}, {0.8f, 0.0f}},
      .formantQ = 5.0f,
      .breath = 0.08f,
      .vibratoHz = 5.5f,
      .vibratoDepth = 0.015f,
      .jitter = 0.01f,
      .seed = 11,
  });
}

// A short rising trill ("mrrp"): a voice chopped by the rolled r.
Signal makeCat() {
  Signal out = speak(VoiceShape{
      .seconds = 0.45,
      .pitch = {{0.0f, 380.0f}, {0.3f, 560.0f}, {0.45f, 610.0f}},
      .formant1 = {{0.0f, 300.0f}, {0.2f, 500.0f}, {0.45f, 700.0f}},
      .formant2 = {{0.0f, 1700.0f}, {0.45f, 1950.0f}},
      .formant3 = {{0.0f, 2900.0f}, {0.45f, 3100.0f}},
      .loudness = {{0.0f, 0.0f}, {0.04f, 0.8f}, {0.3f, 1.0f}, {0.45f, 0.0f}},
      .formantQ = 5.0f,
      .breath = 0.1f,
      .jitter = 0.015f,
      .seed = 12,
  });
  Oscillator roll;
  // The gain swings between 0.1 and 1.0 thirty times a second, about 13 dips in 0.45 s, so the
  // voice flutters without falling fully silent.
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] *= 0.55f + 0.45f * roll.sine(30.0f);
  }
  return out;
}

// A low rumble pulsed about 25 times a second, swelling with each breath; loops seamlessly.
Signal makePurr() {
  // The loop must hold whole breaths: 1.6 s is two of 0.8 s. The extra 0.2 s rendered below is the
  // tail for foldLoop, and it falls at the same point of a breath as the opening it is blended
  // into.
  constexpr double kLoop = 1.6;
  constexpr float kBreath = 0.8f;
  Signal out(framesIn(kLoop + 0.2));
  Oscillator pulses;
  Oscillator buzz;
  Noise noise(13);
  Svf rumble;
  Svf chest;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    // Half a sine per breath: 0 at the start, 1 at 0.4 s, back to 0 at 0.8 s.
    const float breath = std::sin(kPi * std::fmod(t, kBreath) / kBreath);
    const float rate = 25.0f + 2.0f * breath;
    // Clipping drops the negative half of the sine, and the sixth power narrows the rest to a
    // short thump: a sine of 0.5 leaves only about 0.016.
    const float pulse = std::pow(std::max(0.0f, pulses.sine(rate)), 6.0f);
    // The saw runs at the same rate as the pulses and both start at phase 0, so each thump catches
    // the same part of the wave. A different rate would make the thumps drift in tone.
    const float source = (0.5f * buzz.saw(rate) + 0.8f * noise.white()) * pulse;
    const float low = rumble.lowpass(source, 350.0f) + 0.3f * chest.bandpass(source, 120.0f, 2.0f);
    out[i] = low * (0.45f + 0.55f * breath * breath);
  }
  foldLoop(out, framesIn(kLoop));
  return out;
}

// Two gruff barks ("woof woof").
Signal makeDog() {
  // Only pitch follows scale; the formants stay put, so both barks come from the same throat. At
  // 0.93 the peak drops from 420 to about 391 Hz.
  auto bark = [](float scale, std::uint32_t seed) {
    return speak(VoiceShape{
        .seconds = 0.18,
        .pitch = {{0.0f, 280.0f * scale}, {0.04f, 420.0f * scale}, {0.18f, 230.0f * scale}},
        .formant1 = {{0.0f, 500.0f}, {0.05f, 760.0f}, {0.18f, 480.0f}},
        .formant2 = {{0.0f, 1200.0f}, {0.05f, 1500.0f}, {0.18f, 1100.0f}},
        .formant3 = {{0.0f, 2600.0f}, {0.18f, 2400.0f}},
        .loudness = {{0.0f, 0.0f}, {0.008f, 1.0f}, {0.06f, 0.8f}, {0.18f, 0.0f}},
        .formantQ = 4.0f,
        .breath = 0.3f,
        .jitter = 0.03f,
        .drive = 3.0f,
        .seed = seed,
    });
  };
  Signal out(framesIn(0.5));
  mixInto(out, bark(1.0f, 14), 0, 1.0f, false);
  mixInto(out, bark(0.93f, 15), framesIn(0.25), 0.9f, false);
  return out;
}

}  // namespace synth

// The owner's voice: a scream and a grunt.
#include "recipes.h"
#include "voice.h"

namespace synth {

// A high, shaking "aah!" that leaps up and sags at the end.
Signal makeScream() {
  return speak(VoiceShape{
      .seconds = 1.0,
      .pitch = {{0.0f, 650.0f}, {0.12f, 980.0f}, {0.6f, 1050.0f}, {1.0f, 820.0f}},
      .formant1 = {{0.0f, 800.0f}, {1.0f, 900.0f}},
      .formant2 = {{0.0f, 1500.0f}, {1.0f, 1350.0f}},
      .formant3 = {{0.0f, 2900.0f}, {1.0f, 2800.0f}},
      .loudness = {{0.0f, 0.0f}, {0.06f, 1.0f}, {0.7f, 0.9f}, {1.0f, 0.0f}},
      .formantQ = 4.0f,
      .breath = 0.15f,
      .vibratoHz = 6.5f,
      .vibratoDepth = 0.025f,
      .jitter = 0.03f,
      .drive = 2.5f,
      .seed = 21,
  });
}

// A short, low "uh!" of effort.
Signal makeGrunt() {
  return speak(VoiceShape{
      .seconds = 0.35,
      .pitch = {{0.0f, 135.0f}, {0.1f, 120.0f}, {0.35f, 90.0f}},
      .formant1 = {{0.0f, 500.0f}, {0.35f, 550.0f}},
      .formant2 = {{0.0f, 1000.0f}, {0.35f, 950.0f}},
      .formant3 = {{0.0f, 2400.0f}, {0.35f, 2300.0f}},
      .loudness = {{0.0f, 0.0f}, {0.015f, 1.0f}, {0.12f, 0.8f}, {0.35f, 0.0f}},
      .formantQ = 5.0f,
      .breath = 0.25f,
      .jitter = 0.04f,
      .drive = 2.5f,
      .seed = 22,
  });
}

}  // namespace synth

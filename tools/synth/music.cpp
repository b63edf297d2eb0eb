// The music loop and the two end-of-level jingles, from a few simple instruments.
#include "recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace synth {
namespace {

enum class Instrument { Pluck, Bass, Lead, Brass, Muted };

struct Note {
  float start;  ///< Beats (music) or seconds (jingles).
  float midi;
  float length;  ///< Same unit as start.
};

// How long an instrument rings after its note is released.
double tailOf(Instrument instrument) {
  return instrument == Instrument::Pluck ? 0.6 : 0.12;
}

// One note, attack to the end of its tail; `vibrato` is a fraction of the pitch.
Signal play(Instrument instrument, float midi, float gate, float vibrato = 0.0f) {
  const float hz = noteHz(midi);
  Signal out(framesIn(gate + tailOf(instrument)));
  Oscillator a;
  Oscillator b;
  Oscillator wobble;
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float bend = 1.0f + vibrato * std::min(1.0f, t / 0.3f) * wobble.sine(5.0f);
    const float f = hz * bend;
    switch (instrument) {
      case Instrument::Pluck:  // marimba-like: a fundamental and a fast-fading fourth partial
        out[i] = a.sine(f) * strike(t, 0.002f, 0.25f) +
                 0.25f * b.sine(3.93f * f) * strike(t, 0.001f, 0.05f);
        break;
      case Instrument::Bass:
        out[i] = (0.7f * a.triangle(f) + 0.4f * filter.lowpass(b.saw(f), 600.0f)) *
                 envelope(t, 0.005f, 0.05f, gate + 0.05f);
        break;
      case Instrument::Lead:
        out[i] =
            filter.lowpass(a.pulse(f, 0.3f), 2500.0f) * envelope(t, 0.01f, 0.08f, gate + 0.08f);
        break;
      case Instrument::Brass: {  // the filter opens on the attack, as a horn brightens
        const float cutoff = f * (1.5f + 5.0f * strike(t, 0.03f, 0.2f));
        out[i] = filter.lowpass(a.saw(f), cutoff) * envelope(t, 0.02f, 0.1f, gate + 0.1f);
        break;
      }
      case Instrument::Muted: {  // a muted trumpet: the band opens and closes ("wah")
        const float open = std::sin(kPi * std::min(1.0f, t / (gate + 0.1f)));
        out[i] = filter.bandpass(a.saw(f), f * (2.0f + 4.0f * open), 2.0f) *
                 envelope(t, 0.02f, 0.1f, gate + 0.1f);
        break;
      }
    }
  }
  return out;
}

Signal kick() {
  Signal out(framesIn(0.3));
  Oscillator osc;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    out[i] = osc.sine(45.0f + 90.0f * std::exp(-t / 0.03f)) * strike(t, 0.001f, 0.12f);
  }
  return out;
}

Signal hat(std::uint32_t seed) {
  Signal out(framesIn(0.08));
  Noise noise(seed);
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = filter.highpass(noise.white(), 7000.0f) * strike(timeOf(i), 0.001f, 0.02f);
  }
  return out;
}

Signal snare(std::uint32_t seed) {
  Signal out(framesIn(0.2));
  Noise noise(seed);
  Svf filter;
  Oscillator body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    out[i] = 0.5f * filter.bandpass(noise.white(), 1800.0f, 0.8f) * strike(t, 0.001f, 0.06f) +
             0.3f * body.sine(190.0f) * strike(t, 0.001f, 0.04f);
  }
  return out;
}

}  // namespace

// Four bars in C major (C, Am, F, G) at 126 beats a minute: 7.62 s that loop seamlessly,
// since every note's tail past the end wraps round onto the start.
Signal makeMusic() {
  constexpr std::size_t kBeat = kRate * 60 / 126;
  constexpr int kBars = 4;
  constexpr float kBeatSeconds = static_cast<float>(kBeat) / kRate;
  Signal loop(kBeat * 4 * kBars);
  auto at = [&](float beat) { return static_cast<std::size_t>(std::lround(beat * kBeat)); };

  // Root of each bar's chord and its third above (minor for A).
  constexpr std::array<std::pair<float, float>, kBars> kChords{
      std::pair{48.0f, 4.0f}, std::pair{45.0f, 3.0f}, std::pair{41.0f, 4.0f},
      std::pair{43.0f, 4.0f}};
  constexpr std::array kArpeggio{0, 1, 2, 3, 2, 1, 0, 1};
  for (int bar = 0; bar < kBars; ++bar) {
    const auto [root, third] = kChords[static_cast<std::size_t>(bar)];
    const std::array<float, 4> tones{root + 12.0f, root + 12.0f + third, root + 19.0f,
                                     root + 24.0f};
    const float first = 4.0f * static_cast<float>(bar);
    for (std::size_t step = 0; step < kArpeggio.size(); ++step) {
      const float beat = first + 0.5f * static_cast<float>(step);
      mixInto(loop, play(Instrument::Pluck, tones[static_cast<std::size_t>(kArpeggio[step])], 0.1f),
              at(beat), 0.35f, true);
    }
    for (const Note& n :
         {Note{0.0f, root, 0.9f}, Note{1.5f, root, 0.4f}, Note{2.0f, root + 7.0f, 0.9f},
          Note{3.0f, root + 12.0f, 0.4f}, Note{3.5f, root + 7.0f, 0.4f}}) {
      mixInto(loop, play(Instrument::Bass, n.midi, n.length * kBeatSeconds), at(first + n.start),
              0.5f, true);
    }
    for (float beat : {0.0f, 2.0f}) {
      mixInto(loop, kick(), at(first + beat), 0.6f, true);
    }
    for (float beat : {1.0f, 3.0f}) {
      mixInto(loop, snare(71 + static_cast<std::uint32_t>(bar)), at(first + beat), 0.25f, true);
    }
    for (int k = 0; k < 4; ++k) {
      mixInto(loop, hat(81 + static_cast<std::uint32_t>(bar * 4 + k)),
              at(first + 0.5f + static_cast<float>(k)), 0.12f, true);
    }
  }

  constexpr std::array kMelody{
      Note{0, 76, 1},  Note{1, 79, 1},  Note{2, 81, 0.5f},  Note{2.5f, 79, 0.5f},  Note{3, 76, 1},
      Note{4, 72, 1},  Note{5, 76, 1},  Note{6, 74, 0.5f},  Note{6.5f, 72, 0.5f},  Note{7, 69, 1},
      Note{8, 69, 1},  Note{9, 72, 1},  Note{10, 77, 0.5f}, Note{10.5f, 76, 0.5f}, Note{11, 72, 1},
      Note{12, 74, 1}, Note{13, 71, 1}, Note{14, 74, 1},    Note{15, 79, 1},
  };
  for (const Note& n : kMelody) {
    mixInto(loop, play(Instrument::Lead, n.midi, 0.9f * n.length * kBeatSeconds), at(n.start), 0.3f,
            true);
  }
  return loop;
}

// "Ta-ta-ta-taaa, ta-taaa!" rising to a full C major chord.
Signal makeFanfare() {
  constexpr std::array kNotes{
      Note{0.0f, 67, 0.11f},  Note{0.13f, 72, 0.11f}, Note{0.26f, 76, 0.11f},
      Note{0.39f, 79, 0.35f}, Note{0.78f, 76, 0.12f}, Note{0.92f, 72, 0.65f},
      Note{0.92f, 76, 0.65f}, Note{0.92f, 79, 0.65f}, Note{0.92f, 84, 0.65f},
  };
  Signal out(framesIn(1.75));
  for (const Note& n : kNotes) {
    mixInto(out, play(Instrument::Brass, n.midi, n.length), framesIn(n.start), 0.4f, false);
  }
  Noise noise(91);
  Svf bright;
  const std::size_t crash = framesIn(0.92);
  for (std::size_t i = crash; i < out.size(); ++i) {
    out[i] +=
        0.15f * bright.highpass(noise.white(), 5000.0f) * strike(timeOf(i - crash), 0.002f, 0.35f);
  }
  return out;
}

// "Wah, wah, wah, waaah": four muted notes sinking a semitone each, the last one wavering.
Signal makeSadMotif() {
  constexpr std::array kNotes{Note{0.0f, 67, 0.32f}, Note{0.38f, 66, 0.32f}, Note{0.76f, 65, 0.32f},
                              Note{1.14f, 64, 0.7f}};
  Signal out(framesIn(1.95));
  for (const Note& n : kNotes) {
    const float vibrato = n.length > 0.5f ? 0.02f : 0.0f;
    mixInto(out, play(Instrument::Muted, n.midi, n.length, vibrato), framesIn(n.start), 1.0f,
            false);
  }
  return out;
}

}  // namespace synth

// Sound effects: whoosh, attack hiss, food pouring and eating, rope, bounce, coin.
#include "recipes.h"
#include "voice.h"

#include <array>
#include <cmath>

namespace synth {
namespace {

// A decaying sine ping: one kibble, one bell partial.
Signal ping(float hz, float decay, double seconds) {
  Signal out(framesIn(seconds));
  Oscillator osc;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = osc.sine(hz) * strike(timeOf(i), 0.0005f, decay);
  }
  return out;
}

}  // namespace

// Air rushing past: noise through a band that sweeps up and back down as it swells.
Signal makeWhoosh() {
  const Curve centre{{0.0f, 350.0f}, {0.3f, 2800.0f}, {0.6f, 700.0f}};
  const Curve swell{{0.0f, 0.0f}, {0.28f, 1.0f}, {0.6f, 0.0f}};
  Signal out(framesIn(0.6));
  Noise noise(31);
  Svf band;
  Svf body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float n = noise.white();
    const float f = centre.expAt(t);
    const float level = std::pow(swell.at(t), 1.5f);
    out[i] = (band.bandpass(n, f, 1.2f) + 0.5f * body.lowpass(n, 0.5f * f)) * level;
  }
  return out;
}

// A snarling hiss with a rough growl underneath.
Signal makeAttack() {
  Signal out = speak(VoiceShape{
      .seconds = 0.45,
      .pitch = {{0.0f, 170.0f}, {0.45f, 140.0f}},
      .formant1 = {{0.0f, 600.0f}, {0.45f, 550.0f}},
      .formant2 = {{0.0f, 1300.0f}, {0.45f, 1200.0f}},
      .formant3 = {{0.0f, 2500.0f}, {0.45f, 2400.0f}},
      .loudness = {{0.0f, 0.0f}, {0.02f, 1.0f}, {0.45f, 0.0f}},
      .formantQ = 4.0f,
      .breath = 0.5f,
      .jitter = 0.08f,
      .drive = 4.0f,
      .seed = 32,
  });
  Noise noise(33);
  Svf hiss;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    out[i] =
        0.5f * out[i] + 0.8f * hiss.highpass(noise.white(), 3000.0f) * strike(t, 0.015f, 0.12f);
  }
  return out;
}

// Dry food trickling into a bowl: a soft hiss and many small kibble clicks.
Signal makePour() {
  constexpr double kSeconds = 1.5;
  const Curve density{{0.0f, 0.0f}, {0.15f, 1.0f}, {1.2f, 0.9f}, {1.5f, 0.0f}};
  Signal out(framesIn(kSeconds));
  Noise noise(34);
  Svf hiss;
  Oscillator flutter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float centre = 2200.0f + 600.0f * flutter.sine(3.1f);
    out[i] = 0.25f * hiss.bandpass(noise.white(), centre, 1.5f) * density.at(t);
  }
  constexpr float kClicksPerSecond = 140.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (noise.uniform() < kClicksPerSecond / kRate * density.at(timeOf(i))) {
      const float hz = 1800.0f + 3000.0f * noise.uniform();
      const float decay = 0.004f + 0.006f * noise.uniform();
      mixInto(out, ping(hz, decay, 0.05), i, 0.3f + 0.7f * noise.uniform(), false);
    }
  }
  return out;
}

// Four crunches, each a few bursts of crackle over a soft jaw thump.
Signal makeEating() {
  auto crunch = [](std::uint32_t seed) {
    Signal c(framesIn(0.2));
    Noise noise(seed);
    Svf band;
    Oscillator jaw;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const float t = timeOf(i);
      const float bursts = strike(t, 0.003f, 0.04f) + 0.6f * strike(t - 0.06f, 0.003f, 0.035f) +
                           0.4f * strike(t - 0.11f, 0.003f, 0.03f);
      const float crackle = noise.uniform() < 0.25f ? noise.white() : 0.0f;
      const float thump = jaw.sine(110.0f * (1.0f - t)) * strike(t, 0.003f, 0.03f);
      c[i] = band.bandpass(crackle, 2500.0f, 0.9f) * bursts + 0.5f * thump;
    }
    return c;
  };
  constexpr std::array kStarts{0.02, 0.31, 0.6, 0.9};
  Signal out(framesIn(1.2));
  for (std::size_t k = 0; k < kStarts.size(); ++k) {
    mixInto(out, crunch(41 + static_cast<std::uint32_t>(k)), framesIn(kStarts[k]),
            k % 2 == 0 ? 1.0f : 0.8f, false);
  }
  return out;
}

// A taut rope plucked (Karplus-Strong string, damped to a dull twang) after a brush of friction.
Signal makeRope() {
  Signal out(framesIn(0.7));
  Noise noise(51);
  const auto period = static_cast<std::size_t>(kRate / 98.0f);
  Svf soften;
  std::vector<float> string(period);
  for (float& s : string) {
    s = soften.lowpass(noise.white(), 900.0f);
  }
  Svf rub;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t at = i % period;
    const float plucked = string[at];
    // A three-tap average loses the high harmonics quickly, as a thick rope does.
    string[at] = 0.995f * (0.25f * plucked + 0.5f * string[(at + 1) % period] +
                           0.25f * string[(at + 2) % period]);
    const float t = timeOf(i);
    const float friction = rub.bandpass(noise.white(), 1200.0f, 2.0f) * strike(t, 0.02f, 0.06f);
    out[i] = plucked * envelope(t, 0.002f, 0.3f, 0.7f) + 0.15f * friction;
  }
  return out;
}

// A cartoon spring "boing": a wobbling tone that settles as it fades, over a small thud.
Signal makeBounce() {
  Signal out(framesIn(0.5));
  Oscillator tone;
  Oscillator overtone;
  Oscillator wobble;
  Oscillator thud;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = timeOf(i);
    const float hz = 260.0f * (1.0f + 0.35f * std::exp(-t / 0.12f)) *
                     (1.0f + 0.06f * wobble.sine(16.0f) * std::exp(-t / 0.2f));
    const float ring = (tone.sine(hz) + 0.3f * overtone.sine(2.0f * hz)) * strike(t, 0.003f, 0.16f);
    out[i] = ring + 0.6f * thud.sine(90.0f) * strike(t, 0.002f, 0.04f);
  }
  return out;
}

// A coin landing: two quick metallic strikes ("ka-ching").
Signal makeCash() {
  struct Partial {
    float ratio;
    float gain;
    float decay;
  };
  constexpr std::array kPartials{Partial{1.0f, 1.0f, 0.25f}, Partial{2.0f, 0.5f, 0.18f},
                                 Partial{2.76f, 0.6f, 0.12f}, Partial{5.4f, 0.25f, 0.06f}};
  constexpr std::array kStrikes{std::pair{0.0, 2093.0f}, std::pair{0.07, 2637.0f}};
  Signal out(framesIn(0.6));
  Noise noise(61);
  for (const auto& [start, hz] : kStrikes) {
    const std::size_t at = framesIn(start);
    for (const Partial& p : kPartials) {
      mixInto(out, ping(hz * p.ratio, p.decay, 0.6 - start), at, p.gain, false);
    }
    Svf click;
    Signal tick(framesIn(0.004));
    for (float& s : tick) {
      s = click.highpass(noise.white(), 5000.0f);
    }
    mixInto(out, tick, at, 0.8f, false);
  }
  return out;
}

}  // namespace synth

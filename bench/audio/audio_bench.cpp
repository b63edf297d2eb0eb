// Audio costs per frame: mixing a frame on the loopback device with many voices playing, and
// the making and dropping of voices (positional sounds get a voice each).
#include "engine/audio/audio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace pounce;

std::shared_ptr<AudioClip> tone(double seconds) {
  constexpr int kRate = 44100;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(0.0627 * static_cast<double>(i)));
  }
  return AudioClip::fromSamples("tone", 1, kRate, std::move(samples));
}

std::unique_ptr<AudioDevice> openLoopback(benchmark::State& state) {
  std::string error;
  auto device = AudioDevice::open({}, error);
  if (device == nullptr) {
    state.SkipWithError(error.c_str());
  }
  return device;
}

// One 60 Hz frame of mixing with N looping voices, half of them positional.
void RenderFrame(benchmark::State& state) {
  auto device = openLoopback(state);
  if (device == nullptr) {
    return;
  }
  const auto clip = tone(1.0);
  std::vector<AudioVoice> voices(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < voices.size(); ++i) {
    voices[i].setClip(clip);
    voices[i].setLoop(true);
    voices[i].setSpatialBlend(i % 2 == 0 ? 0.0f : 1.0f);
    voices[i].setPosition({static_cast<float>(i), 0.0f, -2.0f});
    voices[i].play();
  }
  for (auto _ : state) {
    device->render(1.0 / 60.0);
    benchmark::DoNotOptimize(device->lastRenderedPeak());
  }
}
BENCHMARK(RenderFrame)->Arg(1)->Arg(32)->Arg(128);

// A positional sound's life: a new voice, configured, played, then dropped.
void VoiceLifecycle(benchmark::State& state) {
  auto device = openLoopback(state);
  if (device == nullptr) {
    return;
  }
  const auto clip = tone(0.2);
  for (auto _ : state) {
    AudioVoice voice;
    voice.setClip(clip);
    voice.setSpatialBlend(1.0f);
    voice.setMinDistance(4.0f);
    voice.play();
    benchmark::DoNotOptimize(voice.isPlaying());
  }
}
BENCHMARK(VoiceLifecycle);

}  // namespace

// A loopback device per test, and the clips the playback tests play on it.
#pragma once

#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pounce::testing {

inline constexpr double kFrame = 1.0 / 60.0;

/// A mono sine tone at half scale.
inline std::shared_ptr<AudioClip> tone(double seconds, int rate = 44100, double hz = 440.0) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(16000.0 * std::sin(2.0 * M_PI * hz * i / rate));
  }
  return AudioClip::fromSamples("tone", 1, rate, std::move(samples));
}

/// Mean square of one channel (0 left, 1 right) of the last render.
inline float channelPower(const AudioDevice& device, int channel) {
  const auto samples = device.lastRendered();
  double sum = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) {
    sum += static_cast<double>(samples[i]) * samples[i];
  }
  return static_cast<float>(2.0 * sum / static_cast<double>(samples.size()));
}

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = AudioDevice::open({}, error);
    ASSERT_NE(device, nullptr) << error;
  }

  /// Renders `seconds` of game time as frames of `frame` seconds (the last one shorter).
  void advance(double seconds, double frame = kFrame) {
    for (; seconds > 1e-9; seconds -= frame) {
      device->render(std::min(frame, seconds));
    }
  }

  std::unique_ptr<AudioDevice> device;
};

}  // namespace pounce::testing

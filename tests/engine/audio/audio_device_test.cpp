// Opening the device: loopback settings, the one-device rule and the fallback from an output
// device that does not open.
#include "loopback_fixture.h"

#include "engine/core/log.h"

namespace pounce::testing {
namespace {

// Collects log lines as "level text" for as long as it lives and keeps them off the console.
struct LogCapture {
  LogCapture() {
    log::setConsole(false);
    log::setListener([this](log::Level level, std::string_view text) {
      lines.emplace_back(std::string(log::levelName(level)) + " " + std::string(text));
    });
  }
  // The listener holds a pointer to this object, so it must be removed before the lines are gone.
  ~LogCapture() {
    log::setListener({});
    log::setConsole(true);
  }
  std::vector<std::string> lines;
};

TEST(AudioDevice, OutputThatDoesNotOpenFallsBackToLoopbackWithOneLine) {
  // Set up before the device opens, because the line under test is logged during opening.
  LogCapture log;
  std::string error;
  AudioDeviceSettings settings;
  settings.mode = AudioDeviceMode::Output;
  // A name that no real device has makes the output fail on any machine, with or without sound
  // hardware.
  settings.outputName = "pounce test: no such device";
  auto device = AudioDevice::open(settings, error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_EQ(device->mode(), AudioDeviceMode::Loopback);
  // Comparing the whole list also shows that nothing else was logged, neither a second warning nor
  // a line of another level.
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "warning audio: no output device opened; playing silently through the "
                           "loopback device"});

  // Declared after the device, so the voice is destroyed first.
  AudioVoice voice;
  voice.setClip(tone(0.5));
  voice.play();
  device->render(0.25);
  EXPECT_GT(device->lastRenderedPeak(), 0.1f) << "the fallback mixes like any loopback device";
}

TEST(AudioDevice, OnlyOneDeviceIsOpenAtATime) {
  std::string error;
  // Empty settings are enough to open a device here, so the second call can only fail because the
  // first is still open.
  auto first = AudioDevice::open({}, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(AudioDevice::current(), first.get());
  EXPECT_EQ(AudioDevice::open({}, error), nullptr);
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
  // Destroying the device clears the current one and makes room for the next open.
  first.reset();
  EXPECT_EQ(AudioDevice::current(), nullptr);
  EXPECT_NE(AudioDevice::open({}, error), nullptr) << error;
}

TEST(AudioDevice, LoopbackRateOutsideTheRangeIsRefused) {
  AudioDeviceSettings settings;
  // The error has to quote the refused rate, such as "7999 Hz".
  for (int rate : {0, 7999, 192001}) {
    std::string error;
    settings.sampleRate = rate;
    EXPECT_EQ(AudioDevice::open(settings, error), nullptr) << rate;
    EXPECT_NE(error.find(std::to_string(rate) + " Hz"), std::string::npos) << error;
  }
  std::string error;
  settings.sampleRate = 22050;
  auto device = AudioDevice::open(settings, error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_EQ(device->sampleRate(), 22050);
  device->render(0.5);
  // 0.5 s at 22050 Hz are 11025 frames, and two channels make 22050 values.
  EXPECT_EQ(device->lastRendered().size(), 22050u) << "half a second of stereo";
  device->render(1.5);
  // 1.5 s would be 66150 values; 44100 remain, one second of stereo.
  EXPECT_EQ(device->lastRendered().size(), 2u * 22050u) << "only the last second is kept";
}

}  // namespace
}  // namespace pounce::testing

// Voices and clips hold OpenAL objects: making and dropping them must not use them up, and
// either may outlive the device.
#include "loopback_fixture.h"

namespace pounce::testing {
namespace {

using VoiceLifetime = LoopbackTest;

TEST_F(VoiceLifetime, ManyShortLivedVoicesNeverRunOutOfSources) {
  const auto clip = tone(0.1);
  // Far more than OpenAL's 256 sources: each dropped voice must give its source back.
  for (int i = 0; i < 2000; ++i) {
    AudioVoice voice;
    voice.setClip(clip);
    voice.play();
    ASSERT_TRUE(voice.isPlaying()) << "voice " << i;
  }
  device->render(kFrame);
  EXPECT_EQ(device->lastRenderedPeak(), 0.0f) << "dropped voices fall silent";
}

TEST_F(VoiceLifetime, ClipsDroppedByVoicesAreReleased) {
  AudioVoice voice;
  for (int i = 0; i < 300; ++i) {
    voice.setClip(tone(0.05));  // the previous clip dies here, while bound to the source
    voice.play();
    ASSERT_TRUE(voice.isPlaying()) << "clip " << i;
  }
}

TEST_F(VoiceLifetime, MovedVoiceKeepsPlayingAndTheDeviceFindsIt) {
  std::vector<AudioVoice> pool;
  for (int i = 0; i < 30; ++i) {
    AudioVoice voice;
    voice.setClip(tone(1.0));
    voice.setLoop(true);
    voice.play();
    pool.push_back(std::move(voice));  // also moves the earlier ones as the vector grows
    EXPECT_FALSE(voice.isPlaying());   // NOLINT(bugprone-use-after-move): moved-from is idle
  }
  advance(0.5);
  for (const AudioVoice& voice : pool) {
    EXPECT_TRUE(voice.isPlaying());
  }
  // Closing must reach the voices where they live now; ASan catches a stale registration.
  device.reset();
  for (const AudioVoice& voice : pool) {
    EXPECT_FALSE(voice.isPlaying());
  }
}

TEST_F(VoiceLifetime, VoiceAndClipOutliveTheDeviceAndPlayOnTheNextOne) {
  AudioVoice voice;
  voice.setClip(tone(0.5));
  voice.setVolume(0.5f);
  voice.setLoop(true);
  voice.play();
  device->render(kFrame);
  const float rms = device->lastRenderedRms();

  device.reset();
  EXPECT_EQ(AudioDevice::current(), nullptr);
  EXPECT_FALSE(voice.isPlaying());
  voice.play();  // no device: nothing happens
  EXPECT_FALSE(voice.isPlaying());

  std::string error;
  device = AudioDevice::open({}, error);
  ASSERT_NE(device, nullptr) << error;
  voice.play();
  EXPECT_TRUE(voice.isPlaying());
  device->render(kFrame);
  EXPECT_NEAR(device->lastRenderedRms(), rms, 0.05f * rms) << "settings survive the device";
  advance(1.0);
  EXPECT_TRUE(voice.isPlaying());
}

TEST_F(VoiceLifetime, VoiceWithoutClipOrDeviceIsQuietlyIdle) {
  AudioVoice voice;
  voice.play();
  voice.pause();
  voice.unpause();
  voice.stop();
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_FALSE(voice.isPaused());
}

}  // namespace
}  // namespace pounce::testing

// Voices on the real OpenAL loopback device: audible while playing, ending exactly when the
// rendered game time reaches the clip's end.
#include "loopback_fixture.h"

namespace pounce::testing {
namespace {

using VoicePlayback = LoopbackTest;

// The rendered time is the clock here: the voice ends because enough samples were mixed, not
// because real time went by, so the test gives the same result on a slow machine.
TEST_F(VoicePlayback, PlaysAudiblyUntilItsLengthHasBeenRendered) {
  AudioVoice voice;
  voice.setClip(tone(1.0));
  voice.play();
  EXPECT_TRUE(voice.isPlaying()) << "playing from play() until the end has been mixed";

  // This stops 0.01 s short of the end of the clip. The next render covers that rest plus one
  // frame, so the end falls inside it.
  device->render(0.99);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_GT(device->lastRenderedPeak(), 0.1f);

  device->render(0.01 + kFrame);
  EXPECT_FALSE(voice.isPlaying());
  // The render that crosses the end still holds the tail of the tone, so silence can only be
  // checked on the one after it.
  device->render(kFrame);
  EXPECT_EQ(device->lastRenderedPeak(), 0.0f);
}

// The expected end is clipSeconds / pitch: a 0.5 s clip at pitch 0.5 lasts 1.0 s. It is written
// out in each case rather than computed, so the test does not repeat the engine's formula.
struct EndCase {
  const char* what;
  double clipSeconds;
  float pitch;
  double frame;
  double expectedEnd;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.what;
}

class VoiceEnd : public LoopbackTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(VoiceEnd, EndsAtClipLengthOverPitch) {
  const EndCase& c = GetParam();
  AudioVoice voice;
  voice.setClip(tone(c.clipSeconds));
  voice.setPitch(c.pitch);
  voice.play();
  // Brackets the end by one frame on either side. For pitch2 the first advance stops at 0.5 - 1/60
  // s and the second reaches 0.5 + 1/60 s, so rounding in the frame sum cannot decide the result.
  advance(c.expectedEnd - c.frame, c.frame);
  EXPECT_TRUE(voice.isPlaying()) << "one frame before the end";
  advance(2 * c.frame, c.frame);
  EXPECT_FALSE(voice.isPlaying()) << "one frame after the end";
}

// The lambda turns `what` into part of the test name, so each must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceEnd,
                         ::testing::Values(EndCase{"60fps", 1.0, 1.0f, 1.0 / 60, 1.0},
                                           EndCase{"144fps", 0.5, 1.0f, 1.0 / 144, 0.5},
                                           EndCase{"pitch2", 1.0, 2.0f, 1.0 / 60, 0.5},
                                           EndCase{"pitchHalf", 0.5, 0.5f, 1.0 / 30, 1.0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(VoicePlayback, LoopingKeepsPlayingUntilLoopIsSwitchedOff) {
  AudioVoice voice;
  voice.setClip(tone(0.25));
  voice.setLoop(true);
  voice.play();
  // Four passes of the 0.25 s clip; without the loop the voice would have ended after the first.
  advance(1.0);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_GT(device->lastRenderedPeak(), 0.1f);

  // Switching the loop off lets the current pass run out instead of cutting it. At most one whole
  // pass of 0.25 s can be left, hence that much and a frame.
  voice.setLoop(false);
  advance(0.25 + kFrame);
  EXPECT_FALSE(voice.isPlaying()) << "the pass under way is the last one";
}

TEST_F(VoicePlayback, StopSilencesAndPlayRestartsFromTheBeginning) {
  AudioVoice voice;
  voice.setClip(tone(1.0));
  voice.play();
  advance(0.5);
  voice.stop();
  EXPECT_FALSE(voice.isPlaying());
  device->render(kFrame);
  EXPECT_EQ(device->lastRenderedPeak(), 0.0f);

  // Had play() gone on from 0.5 s, the voice would end halfway through the next advance.
  voice.play();
  advance(1.0 - kFrame);
  EXPECT_TRUE(voice.isPlaying()) << "the whole clip again, not its second half";
  advance(2 * kFrame);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(VoicePlayback, PauseHoldsThePositionUntilUnpaused) {
  AudioVoice voice;
  voice.setClip(tone(1.0));
  voice.play();
  advance(0.5);
  voice.pause();
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_TRUE(voice.isPaused());
  // Far longer than the half second left in the clip, so a position that crept on during the pause
  // would have ended the voice.
  advance(2.0);
  EXPECT_EQ(device->lastRenderedPeak(), 0.0f);

  voice.unpause();
  EXPECT_TRUE(voice.isPlaying());
  advance(0.5 - kFrame);
  EXPECT_TRUE(voice.isPlaying());
  advance(2 * kFrame);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(VoicePlayback, MuteRunsSilentlyAndUnmuteRestoresTheVolume) {
  AudioVoice voice;
  voice.setClip(tone(1.0));
  voice.setVolume(0.8f);
  voice.play();
  device->render(kFrame);
  const float audible = device->lastRenderedRms();
  // Guards the comparison further down: against a silent baseline, the restored level would prove
  // nothing.
  ASSERT_GT(audible, 0.05f);

  voice.setMute(true);
  device->render(kFrame);  // OpenAL ramps gain changes over a few samples
  device->render(kFrame);
  EXPECT_EQ(device->lastRenderedPeak(), 0.0f);
  EXPECT_TRUE(voice.isPlaying());
  // volume() gives the volume that was set, not the muted gain; that value is what unmuting goes
  // back to.
  EXPECT_FLOAT_EQ(voice.volume(), 0.8f);

  voice.setMute(false);
  device->render(kFrame);
  device->render(kFrame);
  EXPECT_NEAR(device->lastRenderedRms(), audible, 0.05f * audible);

  voice.setMute(true);
  // Five frames, about 0.08 s, are already rendered, so one more second passes the end of the
  // clip.
  advance(1.0);
  EXPECT_FALSE(voice.isPlaying()) << "a muted clip still ends on time";
}

TEST_F(VoicePlayback, VolumeScalesTheOutput) {
  AudioVoice voice;
  voice.setClip(tone(1.0));
  voice.setLoop(true);
  voice.play();
  device->render(kFrame);
  const float full = device->lastRenderedRms();
  voice.setVolume(0.25f);
  // The first render takes in the gain ramp; the second, at the settled gain, is the one measured.
  device->render(kFrame);
  device->render(kFrame);
  EXPECT_NEAR(device->lastRenderedRms(), 0.25f * full, 0.02f * full);
}

// The device's music and effects volumes (the player's sliders): each scales the voices of its
// own mix, playing or started later, and leaves the other mix alone.
TEST_F(VoicePlayback, EachBusGainScalesOnlyTheVoicesOnThatBus) {
  struct Case {
    const char* what;
    AudioBus bus;
    float effects;
    float music;
    bool startAfter;  // the voice starts after the gains are set
    float heard;      // times its level at full gains
  };
  for (const Case& c : {Case{"effects at half", AudioBus::Effects, 0.5f, 1.0f, false, 0.5f},
                        Case{"music down, effect", AudioBus::Effects, 1.0f, 0.0f, false, 1.0f},
                        Case{"effects down, music", AudioBus::Music, 0.0f, 1.0f, false, 1.0f},
                        Case{"music at a quarter", AudioBus::Music, 1.0f, 0.25f, false, 0.25f},
                        Case{"started later", AudioBus::Effects, 0.25f, 1.0f, true, 0.25f},
                        Case{"above 1 is full", AudioBus::Effects, 7.0f, 1.0f, false, 1.0f}}) {
    // The device is shared by all cases in the loop, so the gains of the case before must be
    // undone before the full level is measured.
    device->setBusGain(AudioBus::Effects, 1.0f);
    device->setBusGain(AudioBus::Music, 1.0f);
    // Declared inside the loop so that it dies with its case and cannot be heard in the next one's
    // measurement.
    AudioVoice voice;
    voice.setClip(tone(1.0));
    voice.setLoop(true);
    voice.setBus(c.bus);
    voice.play();
    device->render(kFrame);
    const float full = device->lastRenderedRms();
    ASSERT_GT(full, 0.01f) << c.what;
    // Stopping before the gains change makes play() pick up the gain already in force, rather than
    // a later change reaching a voice that is playing.
    if (c.startAfter) voice.stop();
    device->setBusGain(AudioBus::Effects, c.effects);
    device->setBusGain(AudioBus::Music, c.music);
    if (c.startAfter) voice.play();
    device->render(kFrame);
    device->render(kFrame);
    EXPECT_NEAR(device->lastRenderedRms(), c.heard * full, 0.02f * full) << c.what;
  }
}

TEST_F(VoicePlayback, DevicePauseFreezesEverySound) {
  AudioVoice voice;
  voice.setClip(tone(1.0));
  voice.play();
  advance(0.5);
  // Unlike pausing a voice, this leaves isPlaying() true: the voice is still under way, but no
  // samples are made and the rendered time stands still at 0.5 s.
  device->pause();
  advance(3.0);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_TRUE(device->lastRendered().empty());
  EXPECT_DOUBLE_EQ(device->renderedSeconds(), 0.5);

  device->resume();
  advance(0.5 - kFrame);
  EXPECT_TRUE(voice.isPlaying());
  advance(2 * kFrame);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(VoicePlayback, RenderCarriesSampleFractionsAcrossFrames) {
  // 48000 Hz / 144 frames a second = 333.33 samples a frame.
  std::size_t samples = 0;
  // Dropping the fraction would give 333 * 144 = 47952 samples per channel, 48 short of a full
  // second.
  for (int i = 0; i < 144; ++i) {
    device->render(1.0 / 144);
    samples += device->lastRendered().size();
  }
  // Twice 48000, because left and right samples are interleaved in one buffer.
  EXPECT_EQ(samples, 2u * 48000u);
  EXPECT_DOUBLE_EQ(device->renderedSeconds(), 1.0);
}

TEST_F(VoicePlayback, PositionalVoicesPanAndFadeWithDistance) {
  // Looking along -z with +y up puts +x on the listener's right.
  device->setListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  AudioVoice voice;
  voice.setClip(tone(1.0));
  voice.setLoop(true);
  voice.setPosition({4, 0, 0});
  voice.play();
  device->render(kFrame);
  const float left2d = channelPower(*device, 0);
  const float right2d = channelPower(*device, 1);
  EXPECT_NEAR(left2d, right2d, 1e-3f * right2d) << "2D ignores the position";

  // The voice is 4 units away and the minimum distance is also 4, so `near` is measured at full
  // gain, before any falloff.
  voice.setSpatialBlend(1.0f);
  voice.setMinDistance(4.0f);
  device->render(kFrame);
  device->render(kFrame);
  // Adding both channels compares the total power, whatever the split between left and right.
  const float near = channelPower(*device, 0) + channelPower(*device, 1);
  EXPECT_GT(channelPower(*device, 1), 4 * channelPower(*device, 0)) << "heard on the right";

  voice.setPosition({8, 0, 0});
  device->render(kFrame);
  device->render(kFrame);
  const float far = channelPower(*device, 0) + channelPower(*device, 1);
  EXPECT_NEAR(far / near, 0.25f, 0.02f) << "twice minDistance: half the gain, a quarter the power";
}

}  // namespace
}  // namespace pounce::testing

// Loading clips with libsndfile, good files and bad ones, and clips made from samples.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace pounce::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder for sound files, with helpers that write real ones through
// libsndfile and false ones as plain text.
class ClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Per process: other build trees may run the same test at the same time.
    dir = fs::temp_directory_path() /
          ("pounce_clip_test_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes a file in which every sample of every channel is 0.25, at 22050 Hz. Zero frames are
  // allowed and give a file with a header but no sound.
  fs::path writeSound(const std::string& file, int format, int channels, int frames) {
    fs::path path = dir / file;
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(out, nullptr) << sf_strerror(nullptr);
    // The buffer holds frames times channels values, interleaved, while sf_writef_float below
    // counts in frames. Sizing it by frames alone would make the write read past its end.
    std::vector<float> samples(static_cast<std::size_t>(frames * channels), 0.25f);
    sf_writef_float(out, samples.data(), frames);
    // Closing completes the header and the data, so the file must be closed before its path is
    // given to a loader.
    sf_close(out);
    return path;
  }

  fs::path writeText(const std::string& file, const std::string& text) {
    fs::path path = dir / file;
    std::ofstream(path) << text;
    return path;
  }

  fs::path dir;
};

TEST_F(ClipFiles, LoadsWavAndOggInTheirNaturalFormat) {
  struct Case {
    const char* file;
    int format;
    int channels;
    SampleFormat expected;
  };
  // 16-bit PCM stays as 16-bit integers, while float samples and decoded Vorbis are kept as
  // floats.
  for (const Case& c :
       {Case{"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, SampleFormat::Int16},
        Case{"stereo_float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, SampleFormat::Float32},
        Case{"voice.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, SampleFormat::Float32}}) {
    std::string error;
    const auto clip = AudioClip::load(writeSound(c.file, c.format, c.channels, 11025), error);
    ASSERT_NE(clip, nullptr) << error;
    // The clip is named after the file without folder or extension: "voice.ogg" gives "voice".
    EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip->channels(), c.channels) << c.file;
    EXPECT_EQ(clip->sampleRate(), 22050) << c.file;
    EXPECT_EQ(clip->format(), c.expected) << c.file;
    // 11025 frames at 22050 Hz last exactly half a second; the two channels of the stereo file do
    // not double it.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5) << c.file;
    // Reads the last channel, so that the second one of the stereo file is covered. The tolerance
    // is there because Vorbis is lossy and does not give back exactly 0.25.
    EXPECT_NEAR(clip->sample(5000, c.channels - 1), 0.25f, 0.01f) << c.file;
  }
}

TEST_F(ClipFiles, BadFilesGiveAnErrorNamingTheFile) {
  struct Case {
    fs::path path;
    const char* reason;
  };
  // The files are written while this array is built. The first three cannot be opened as sound at
  // all; the last two are proper WAV files, refused for their six channels and for having no
  // frames.
  const Case cases[] = {
      {dir / "missing.wav", "cannot be read as a sound file"},
      {writeText("notes.wav", "this is not a sound\n"), "cannot be read as a sound file"},
      {writeText("empty.wav", ""), "cannot be read as a sound file"},
      {writeSound("surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 100), "6 channels"},
      {writeSound("silent.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 0), "no playable samples"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::load(c.path, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Four values in two channels are two frames, and two frames at 100 Hz last 0.02 s. Values are
// interleaved, so 16384 is frame 0, channel 1 and reads as 16384 / 32768 = 0.5, while -32768 is
// frame 1, channel 0 and reads as -1.
TEST(AudioClip, FromSamplesKeepsTheFormatAndRejectsNonsense) {
  const auto clip =
      AudioClip::fromSamples("beep", 2, 100, std::vector<std::int16_t>{0, 16384, -32768, 0});
  EXPECT_EQ(clip->frames(), 2u);
  EXPECT_DOUBLE_EQ(clip->length(), 0.02);
  EXPECT_FLOAT_EQ(clip->sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(clip->sample(1, 0), -1.0f);

  // Each call breaks one rule and keeps the others: three channels, a rate of 0, three values that
  // do not fill whole stereo frames, and no values at all. Here six values would divide evenly by
  // three, so only the channel count can be the reason.
  EXPECT_THROW((void)AudioClip::fromSamples("x", 3, 100, std::vector<float>(6)),
               std::invalid_argument);
  EXPECT_THROW((void)AudioClip::fromSamples("x", 1, 0, std::vector<float>(6)),
               std::invalid_argument);
  EXPECT_THROW((void)AudioClip::fromSamples("x", 2, 100, std::vector<float>(3)),
               std::invalid_argument);
  EXPECT_THROW((void)AudioClip::fromSamples("x", 1, 100, std::vector<float>{}),
               std::invalid_argument);
}

}  // namespace
}  // namespace pounce::testing

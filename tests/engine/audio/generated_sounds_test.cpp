// The synthesiser's default clips: every sound the game asks for exists and is playable, the
// music loops without a click, the meow glides like a meow, and the output never changes.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace pounce::testing {
namespace {

namespace fs = std::filesystem;

// The folder comes from the build as a macro, so the tests do not depend on the directory they are
// started in.
const fs::path kSounds = POUNCE_SOUNDS_DIR;

// A failed load is recorded here with its reason but still returns null, so callers have to check
// before they use the clip.
std::shared_ptr<AudioClip> loadSound(const std::string& name) {
  std::string error;
  auto clip = AudioClip::load(kSounds / (name + ".wav"), error);
  EXPECT_NE(clip, nullptr) << error;
  return clip;
}

// Largest distance from zero in the first channel, which is all there is in a mono clip.
float peakOf(const AudioClip& clip) {
  float peak = 0;
  for (std::size_t i = 0; i < clip.frames(); ++i) {
    peak = std::max(peak, std::abs(clip.sample(i, 0)));
  }
  return peak;
}

TEST(GeneratedSounds, EverySoundTheGameNamesIsAShortAudibleMonoClip) {
  for (const char* name :
       {"cat", "WhooseTitle", "attack", "scream", "Grunt", "meow", "purr", "pour", "eating", "rope",
        "bounce", "Dog", "GameComplete", "GameOver", "cash"}) {
    const auto clip = loadSound(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->channels(), 1) << name;
    EXPECT_GT(clip->length(), 0.1) << name;
    EXPECT_LE(clip->length(), 2.0) << name;
    const float peak = peakOf(*clip);
    // A lower bound on the peak catches a clip that is nearly silent, an upper one a clip that
    // reaches full scale, where its waveform would be cut off.
    EXPECT_GT(peak, 0.5f) << name;
    EXPECT_LT(peak, 0.99f) << name << " clips";
  }
}

TEST(GeneratedSounds, MusicIsALoopOfAFewSecondsWithNoClickAtTheSeam) {
  const auto music = loadSound("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_GE(music->length(), 4.0);
  EXPECT_LE(music->length(), 8.0);
  // The average change from one sample to the next is the measure for the seam. If it is 0.02, the
  // jump from the last sample back to the first must stay below 0.08, since a larger one would be
  // heard as a click.
  double meanStep = 0;
  for (std::size_t i = 1; i < music->frames(); ++i) {
    meanStep += std::abs(music->sample(i, 0) - music->sample(i - 1, 0));
  }
  meanStep /= static_cast<double>(music->frames() - 1);
  const float seam = std::abs(music->sample(0, 0) - music->sample(music->frames() - 1, 0));
  EXPECT_LT(seam, 4 * meanStep) << "the last sample runs on into the first";
}

// Fundamental in Hz of `count` samples from `start`, by autocorrelation over 250..1500 Hz.
float pitchAt(const AudioClip& clip, std::size_t start, std::size_t count) {
  const int rate = clip.sampleRate();
  double best = 0;
  int bestLag = 0;
  // A lag is a period in samples, so high pitches come first: at 44100 Hz the search runs from 29
  // samples (about 1500 Hz) to 176 (about 250 Hz).
  for (int lag = rate / 1500; lag <= rate / 250; ++lag) {
    double sum = 0;
    // Both samples must lie inside the window, so longer lags add up fewer products. This favours
    // one period of a steady tone over two, which would match as well but give half the pitch.
    for (std::size_t i = start; i + static_cast<std::size_t>(lag) < start + count; ++i) {
      sum += clip.sample(i, 0) * clip.sample(i + static_cast<std::size_t>(lag), 0);
    }
    if (sum > best) {
      best = sum;
      bestLag = lag;
    }
  }
  // With no lag above zero, as in silence, the pitch is 0 and not a division by zero.
  return bestLag == 0 ? 0.0f : static_cast<float>(rate) / static_cast<float>(bestLag);
}

TEST(GeneratedSounds, MeowRisesThenFallsInPitch) {
  const auto meow = loadSound("meow");
  ASSERT_NE(meow, nullptr);
  const std::size_t window = 1024;
  // Only whole windows are measured; a rest shorter than 1024 samples at the end is left out.
  const std::size_t windows = meow->frames() / window;
  std::vector<float> contour;
  for (std::size_t w = 0; w < windows; ++w) {
    contour.push_back(pitchAt(*meow, w * window, window));
  }
  // The highest window has to be a quarter above both ends: from a start of 400 Hz the top must
  // pass 500 Hz.
  const auto top = std::max_element(contour.begin(), contour.end());
  const float start = contour.front();
  const float end = contour.back();
  EXPECT_GT(*top, 1.25f * start) << "the 'mee' rises";
  EXPECT_GT(*top, 1.25f * end) << "the 'ow' falls";
  const auto peakIndex = std::distance(contour.begin(), top);
  // The top may not be in the first two or last two windows, so one stray reading at an edge
  // cannot pass for a glide.
  EXPECT_GT(peakIndex, 1);
  EXPECT_LT(peakIndex, static_cast<long>(contour.size()) - 2);
}

std::string bytesOf(const fs::path& path) {
  // Binary mode keeps the bytes as they are, without changing line ends on platforms that would.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratedSounds, SynthesiserOutputIsTheSameOnEveryRun) {
  const fs::path dir =
      fs::temp_directory_path() / ("pounce_synth_rerun_" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left, so that old output is not
  // compared in place of new.
  fs::remove_all(dir);
  // The quotes keep a path with blanks together as one argument when the shell splits the command.
  const std::string command =
      std::string("\"") + POUNCE_SYNTH + "\" \"" + dir.string() + "\" meow pour Music";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"meow", "pour", "Music"}) {
    const std::string file = std::string(name) + ".wav";
    // Whole files are compared byte by byte, so the headers have to agree as well as the samples.
    EXPECT_EQ(bytesOf(dir / file), bytesOf(kSounds / file)) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pounce::testing

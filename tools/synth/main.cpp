// pounce_synth: writes the game's default sounds as 16-bit mono WAV files.
// Usage: pounce_synth OUT_DIR [NAME...]   (no names: every sound it knows)
#include "recipes.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool writeWav(const std::filesystem::path& path, const synth::Signal& samples) {
  // Samples go to a neighbouring file that is renamed once complete, so a failed run does not
  // leave a half-written WAV under the final name.
  const std::filesystem::path partial = path.string() + ".partial";
  SF_INFO info{};
  info.samplerate = synth::kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    // With no handle to ask, a null argument makes libsndfile report why the last open failed.
    std::fprintf(stderr, "pounce_synth: %s: cannot write (%s)\n", partial.c_str(),
                 sf_strerror(nullptr));
    return false;
  }
  const auto frames = static_cast<sf_count_t>(samples.size());
  const bool complete = sf_writef_float(file, samples.data(), frames) == frames;
  // Closing finishes the header and flushes the data, so it has to come before the rename.
  sf_close(file);
  std::error_code failed;
  if (complete) {
    std::filesystem::rename(partial, path, failed);
  }
  if (!complete || failed) {
    std::fprintf(stderr, "pounce_synth: %s: writing failed\n", path.c_str());
    // Reuses failed only to keep remove from throwing; the outcome is already decided.
    std::filesystem::remove(partial, failed);
    return false;
  }
  return true;
}

void printNames() {
  std::fprintf(stderr, "pounce_synth: known sounds:");
  for (const synth::Recipe& r : synth::recipes()) {
    // The explicit length prints the name without relying on a terminating null.
    std::fprintf(stderr, " %.*s", static_cast<int>(r.name.size()), r.name.data());
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pounce_synth OUT_DIR [NAME...]\n");
    printNames();
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  // Every name is looked up before the folder is made or a sound rendered, so one typo ends the
  // run with nothing written.
  std::vector<const synth::Recipe*> wanted;
  for (int i = 2; i < argc; ++i) {
    const synth::Recipe* recipe = synth::findRecipe(argv[i]);
    if (recipe == nullptr) {
      std::fprintf(stderr, "pounce_synth: no recipe for the sound \"%s\"\n", argv[i]);
      printNames();
      return 2;
    }
    wanted.push_back(recipe);
  }
  if (wanted.empty()) {
    for (const synth::Recipe& r : synth::recipes()) {
      wanted.push_back(&r);
    }
  }

  std::error_code failed;
  std::filesystem::create_directories(outDir, failed);
  if (failed) {
    std::fprintf(stderr, "pounce_synth: %s: cannot create the folder (%s)\n", outDir.c_str(),
                 failed.message().c_str());
    return 1;
  }
  for (const synth::Recipe* recipe : wanted) {
    synth::Signal samples = recipe->make();
    // Levels are set before the fades, so the peak is measured on the untouched sound.
    synth::normalize(samples, recipe->peak);
    // A loop must keep its edges: fading them would put a dip into every repeat. Other sounds get
    // 2 ms in and 10 ms out.
    if (!recipe->loops) {
      synth::fadeEdges(samples, 0.002, 0.01);
    }
    if (!writeWav(outDir / (std::string(recipe->name) + ".wav"), samples)) {
      // Stops at the first failure; sounds already written stay in the folder.
      return 1;
    }
  }
  return 0;
}

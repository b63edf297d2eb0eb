/*
 * Plays short scripted games and checks the events they report: scenes, level results, analytics,
 * sounds and settings writes. A script goes into a file in the scratch folder, the program plays
 * it to its end, and the test picks events by type from the returned run. Runs in one test share a
 * data folder unless given another, so settings pass from one to the next; nothing passes between
 * tests, as each gets a new fixture.
 */
#include "support/run_pounce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace pounce::testing {
namespace {

struct HeadlessRun : ::testing::Test {
  TempFolder scratch;
  TempFolder data;

  // A null dataDir means the fixture's own folder. Each call writes its script to the same
  // input.txt, which works because a run has ended before the next call starts.
  PounceRun play(const std::string& script, std::vector<std::string> extra = {},
                 const TempFolder* dataDir = nullptr) {
    const TempFolder& folder = dataDir ? *dataDir : data;
    std::vector<std::string> args{"play",       "--headless",
                                  "--data-dir", folder.path().string(),
                                  "--input",    writeFile(scratch, "input.txt", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    return runPounce(args, scratch);
  }
};

// Keeps the order of the events, and gives an empty list when none match. Levels are text here and
// count from 1.
std::vector<std::string> analyticsLevels(const PounceRun& run, const std::string& event) {
  std::vector<std::string> levels;
  for (const auto& e : run.of("analytics")) {
    if (e["event"] == event) levels.push_back(e["level"]);
  }
  return levels;
}

TEST_F(HeadlessRun, AWinAndNextPlayTheSecondLevel) {
  const PounceRun run = play(
      "0.1 call GameManager.GameStart\n"
      "0.5 call /GameManager GameComplete\n"
      "2.0 call GameManager.Next\n"
      "2.2 call GameManager.GameStart\n"
      "2.5 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(analyticsLevels(run, "start"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(analyticsLevels(run, "finish"), (std::vector<std::string>{"1"}));
  // The order is start 1, finish 1, start 2, so index 1 is the finish of the first level.
  const auto finish = run.of("analytics")[1];
  EXPECT_EQ(finish["completed"], true);
  EXPECT_EQ(finish["score"], 100.0);
  const auto scenes = run.of("scene");
  ASSERT_EQ(scenes.size(), 2u);
  // Scene events count levels from 0, so 0 here is the level that analytics calls 1.
  EXPECT_EQ(scenes[0]["level"], 0);
  EXPECT_EQ(scenes[1]["level"], 1);
  ASSERT_EQ(run.of("level").size(), 1u);
  EXPECT_EQ(run.of("level")[0]["result"], "won");
}

TEST_F(HeadlessRun, NextAfterTheLastLevelWrapsToTheFirst) {
  const PounceRun run = play(
      "0.1 call GameManager.GameComplete\n0.3 call GameManager.Next\n0.5 quit\n", {"--level", "8"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto scenes = run.of("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["level"], 7);  // the house has eight levels
  EXPECT_EQ(scenes[1]["level"], 0);
}

TEST_F(HeadlessRun, ReplayKeepsTheLevel) {
  const PounceRun run = play(
      "0.1 call GameManager.GameFailed\n2.5 call GameManager.Replay\n2.7 quit\n", {"--level", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto scenes = run.of("scene");
  ASSERT_EQ(scenes.size(), 2u);
  // --level 3 is index 2, and the replay loads the scene again, so the second scene event must
  // show 2 as well.
  EXPECT_EQ(scenes[1]["level"], 2);
  EXPECT_EQ(run.of("level")[0]["result"], "lost");
}

TEST_F(HeadlessRun, MusicStartsOnTheFirstFrame) {
  const PounceRun run = play("0.1 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto sounds = run.of("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0]["action"], "music");
  EXPECT_EQ(sounds[0]["name"], "Music");
  EXPECT_EQ(sounds[0]["frame"], 1);
}

TEST_F(HeadlessRun, AnUnknownSoundWarnsAndASilencedGameMakesNoEffects) {
  const PounceRun run = play(
      "0.1 call GameManager.PlaySound nosuch\n"
      "0.2 call GameManager.PlaySound meow\n"
      "0.3 call GameManager.sound false\n"
      "0.4 call GameManager.PlaySound meow\n"
      "0.5 call GameManager.PlaySound nosuch\n"
      "0.6 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> warnings;
  for (const auto& e : run.of("log")) {
    if (e["level"] == "warning") warnings.push_back(e["text"]);
  }
  // One warning for two calls with the unknown name: the one at 0.5 comes after sound was turned
  // off and must stay silent. The two spaces are part of the expected text.
  EXPECT_EQ(warnings, (std::vector<std::string>{"Sound  nosuch not found"}));
  int meows = 0;
  // Music is reported as a sound event too, so the count goes by name. Only the meow at 0.2 may
  // appear, not the one at 0.4.
  for (const auto& e : run.of("sound")) meows += e["name"] == "meow";
  EXPECT_EQ(meows, 1);
}

TEST_F(HeadlessRun, SettingsCarryOverToTheNextRunWithTheSameDataFolder) {
  ASSERT_EQ(
      play("0.1 call GameManager.GameComplete\n0.3 call GameManager.Next\n0.5 quit\n").exitCode, 0);
  // No --level is given, so the 2 can come only from what the first run stored after Next.
  const PounceRun second = play("0.1 call GameManager.GameStart\n0.2 quit\n");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(analyticsLevels(second, "start"), (std::vector<std::string>{"2"}));
}

TEST_F(HeadlessRun, TheSameInputGivesTheSameEventStream) {
  const std::string script =
      "0.1 call GameManager.GameStart\n0.2 call GameManager.PlaySound meow\n0.5 call "
      "GameManager.GameComplete\n"
      "2.0 quit\n";
  // The second run needs a folder of its own, or it would start from the settings the first one
  // left.
  TempFolder otherData;
  // The moment of leaving is stored at quit: pin the clock, as a reproducible run does.
  const std::vector<std::string> pinned{"--clock", "2026-12-23T12:00:00+01:00", "--seed", "7"};
  const PounceRun a = play(script, pinned);
  const PounceRun b = play(script, pinned, &otherData);
  ASSERT_EQ(a.exitCode, 0);
  // The sizes must match before the loop, which indexes both lists by the length of the first.
  ASSERT_EQ(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i)
    EXPECT_EQ(a.events[i], b.events[i]) << "event " << i;
}

TEST_F(HeadlessRun, EachFrameStepsOneNthOfASecondAndTheClockStartsAtItsDefault) {
  for (const char* fps : {"24", "144", "240"}) {
    const PounceRun run = play("1.0 quit\n", {"--fps", fps, "--watch", "GameManager"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto watched = run.of("watch");
    ASSERT_FALSE(watched.empty());
    // The quit at 1.0 falls on the frame whose time reaches one second, so the last traced frame
    // equals the rate: 24 steps of 1/24 s, or 240 of 1/240 s.
    EXPECT_EQ(watched.back()["frame"], std::stoi(fps)) << fps << " fps";
    EXPECT_DOUBLE_EQ(watched.back()["time"].get<double>(), 1.0) << fps << " fps";
  }
  // Without --clock the moment of leaving, stored at quit, is the default moment plus the run.
  TempFolder pinnedData;
  const PounceRun unpinned = play("1.0 quit\n");
  const PounceRun pinned = play("1.0 quit\n", {"--clock", "2026-06-01T12:00:00Z"}, &pinnedData);
  ASSERT_EQ(unpinned.exitCode, 0) << unpinned.err;
  // Two empty lists would compare equal and prove nothing, so there must be writes first.
  ASSERT_FALSE(unpinned.of("store").empty());
  EXPECT_EQ(unpinned.of("store"), pinned.of("store"));
}

TEST_F(HeadlessRun, UntilStopsAtTheLevelResult) {
  // The script itself quits only at 9.0, so an end before 1.0 shows that the win at 0.5 stopped
  // the run.
  const PounceRun run = play("0.5 call GameManager.GameComplete\n9.0 quit\n", {"--until", "won"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(run.events.empty());
  EXPECT_LT(run.events.back()["time"].get<double>(), 1.0);
}

// Tests and bots run this way: with no --data-dir, a run keeps its files in a fresh folder of
// its own and never reaches the player's save.
TEST_F(HeadlessRun, WithoutADataFolderARunLeavesThePlayersSaveAlone) {
  const std::filesystem::path xdg = scratch.path() / "xdg";
  const char* before = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv. An empty optional keeps
  // "was not set" apart from "set to nothing".
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  // The checks in this loop are EXPECT, not ASSERT: a failed ASSERT would return before the
  // variable is restored below and leave the changed value to later tests.
  for (const char* mode : {"--headless", "--offscreen"}) {
    const PounceRun run = runPounce({"play", mode, "--frames", "3"}, scratch);
    EXPECT_EQ(run.exitCode, 0) << mode << ": " << run.err;
    EXPECT_FALSE(run.of("store").empty()) << mode << ": the run still keeps its settings";
    EXPECT_FALSE(std::filesystem::exists(xdg)) << mode;
  }
  if (saved) {
    ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

// A watched name that names nothing is a bad option, found once the scene is loaded and before
// the first frame; a frame is traced once, the last one too (the quit runs its end again).
TEST_F(HeadlessRun, WatchRefusesNamesOfNothingAndTracesEachFrameOnce) {
  const struct {
    std::string name, why;
  } missing[] = {
      {"/Nowhere", "--watch /Nowhere: no node at that path in "},
      {"NoSuchType", "--watch NoSuchType: no node with a component of that type in "},
  };
  for (const auto& c : missing) {
    // CatController is a good name, so an empty trace shows that one bad name stops the run before
    // even the good one is traced.
    const PounceRun run =
        play("", {"--watch", "CatController", "--watch", c.name, "--frames", "5"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    EXPECT_TRUE(run.of("watch").empty());
  }
  const PounceRun run = play("", {"--watch", "/Cat", "--watch-every", "30", "--frames", "60"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<long long> frames;
  for (const auto& w : run.of("watch")) frames.push_back(w["frame"]);
  EXPECT_EQ(frames, (std::vector<long long>{30, 60}));
}

}  // namespace
}  // namespace pounce::testing

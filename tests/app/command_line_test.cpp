/*
 * Runs the program with different command lines and checks what a caller sees: exit code, output
 * text, events and files left behind. Here exit code 2 answers a bad option and 3 a missing
 * display. Tests that read only text pass false to runPounce, while those that read events pass
 * true or leave it out. The fixture gives each test its own scratch folder.
 */
#include "support/run_pounce.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pounce::testing {
namespace {

struct CommandLine : ::testing::Test {
  TempFolder scratch;
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(CommandLine, PlayIsTheDefaultVerbAndVersionAndHelpAnswer) {
  const PounceRun version = runPounce({"--version"}, scratch, false);
  EXPECT_EQ(version.exitCode, 0);
  // A backward search from position 0 can match only at the start, so 0 means the text begins with
  // this prefix.
  EXPECT_EQ(version.out.rfind("pounce ", 0), 0u) << version.out;

  const PounceRun help = runPounce({"--help"}, scratch, false);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* part : {"Exit codes", "3  no display", "POUNCE_ASSETS", "XDG_DATA_HOME",
                           "Examples", "temporary", "pounce --level 2"}) {
    EXPECT_TRUE(has(help.out, part)) << part << " missing from\n" << help.out;
  }

  // No verb is given, so success shows that play is assumed. The option counts levels from 1 and
  // scene events from 0, so --level 2 gives 1.
  const PounceRun level = runPounce({"--level", "2", "--headless", "--frames", "10"}, scratch);
  ASSERT_EQ(level.exitCode, 0) << level.err;
  ASSERT_FALSE(level.of("scene").empty());
  EXPECT_EQ(level.of("scene")[0]["level"], 1);
}

TEST_F(CommandLine, NumbersInErrorsReadAsPeopleWriteThem) {
  // Each list ends with the refused option and its value, so the last entry but one is the name
  // the message must contain, as --fps before 60.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--at", "0"},
        std::vector<std::string>{"--headless", "--frames", "0"},
        std::vector<std::string>{"--headless", "--frames", "many"},
        std::vector<std::string>{"--headless", "--fps", "241"},
        std::vector<std::string>{"--offscreen", "--fps", "23"},
        std::vector<std::string>{"--fps", "60"},
        std::vector<std::string>{"--headless", "--fps", "30", "--frames", "18001"}}) {
    const PounceRun run = runPounce(args, scratch, false);
    EXPECT_EQ(run.exitCode, 2) << args[1];
    EXPECT_LT(run.err.size(), 200u) << run.err;
    EXPECT_TRUE(has(run.err, args[args.size() - 2])) << run.err;
  }
}

TEST_F(CommandLine, ScriptedRunsNeverTouchThePlayersSave) {
  TempFolder home;
  TempFolder tmp;
  const std::vector<std::string> env{"HOME=" + home.path().string(),
                                     "XDG_DATA_HOME=" + (home.path() / "data").string(),
                                     "TMPDIR=" + tmp.path().string()};
  for (const char* mode : {"--headless", "--offscreen"}) {
    const PounceRun run = runPounce({mode, "--level", "3", "--frames", "3"}, scratch, true, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A write of the level proves that the run did save, so the missing folder checked below can't
    // just mean that nothing was stored.
    const auto writes = run.of("store");
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [](const auto& w) {
      return w["key"] == "CurrentLevel";
    })) << "the level was stored, somewhere";
  }
  EXPECT_FALSE(std::filesystem::exists(home.path() / "data" / "pounce"));
  for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
    EXPECT_NE(entry.path().filename().string().rfind("pounce-", 0), 0u)
        << entry.path() << ": the temporary data folder goes at exit";
  }
}

TEST_F(CommandLine, AScreenshotWithoutFramesStopsAfterIt) {
  const std::string shot = (scratch.path() / "shot.png").string();
  const PounceRun run = runPounce({"--offscreen", "--screenshot", shot, "--at", "3"}, scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(shot));
  // Events without a frame count as 0 and leave the maximum alone; the run must reach frame 3 and
  // stop there.
  long long last = 0;
  for (const auto& e : run.events) last = std::max(last, e.value("frame", 0LL));
  EXPECT_EQ(last, 3);
}

TEST_F(CommandLine, WithoutADisplayTheWindowSaysSoInOneLine) {
  // Each -u unsets a variable, so a display on the machine running the tests is not found.
  const PounceRun run = runPounce(
      {}, scratch, false, {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_TRUE(has(run.err, "no display")) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace pounce::testing

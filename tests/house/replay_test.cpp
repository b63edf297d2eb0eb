// A play recorded with --record repeats headless with --replay: the same events, frame for frame.
#include "support/run_pounce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace pounce::testing {
namespace {

std::vector<std::string> botFiles() {
  std::vector<std::string> bots;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(POUNCE_SOURCE_DIR) + "/bots")) {
    if (e.path().extension() == ".txt") bots.push_back(e.path().string());
  }
  std::sort(bots.begin(), bots.end());
  return bots;
}

std::string levelOf(const std::string& bot) {
  std::ifstream in(bot);
  const std::regex header(R"(#\s*level:\s*(\d+))");
  std::smatch m;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, m, header)) return m[1];
  }
  return "1";
}

class RecordedLevel : public ::testing::TestWithParam<std::string> {};

// Each bot's level, played offscreen as a window draws it, then replayed with nothing drawn.
TEST_P(RecordedLevel, ReplaysToTheSameEventStream) {
  TempFolder scratch;
  const std::string bot = GetParam();
  const std::string replay = (scratch.path() / "play.replay").string();
  const PounceRun original =
      runPounce({"play", "--offscreen", "--width", "270", "--height", "480", "--level",
                 levelOf(bot), "--input", bot, "--until", "ended", "--clock",
                 "2026-12-23T12:00:00+01:00", "--seed", "7", "--record", replay},
                scratch);
  ASSERT_EQ(original.exitCode, 0) << original.err;
  ASSERT_FALSE(original.of("level").empty()) << "the level ends in the recording";
  const PounceRun replayed = runPounce({"play", "--headless", "--replay", replay}, scratch);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  ASSERT_EQ(replayed.events.size(), original.events.size());
  for (std::size_t i = 0; i < original.events.size(); ++i) {
    ASSERT_EQ(replayed.events[i], original.events[i]) << "event " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Bots, RecordedLevel, ::testing::ValuesIn(botFiles()),
                         [](const auto& info) {
                           return std::filesystem::path(info.param).stem().string();
                         });

// Escape on the menu asks whether to quit, and Escape again takes the question away: the keys
// of a play in a window, as its replay carries them.
TEST(ReplayedKeys, EscapeOpensTheQuitQuestionAndASecondEscapeClosesIt) {
  TempFolder scratch;
  std::string text = "pounce-replay 1\nseed 1\nclock 2026-12-23T12:00:00Z\nsize 540 960\n";
  const char* frames[] = {"", "key+ pause%20action", "key- pause%20action",
                          "", "key+ pause%20action", "key- pause%20action",
                          ""};
  for (int i = 0; i < 30; ++i) text += "0.016666666666666666\n";
  for (const char* ops : frames) {
    for (int i = 0; i < 10; ++i)
      text += std::string("0.016666666666666666 ") + (i ? "" : ops) + "\n";
  }
  const std::string replay = writeFile(scratch, "keys.replay", text);
  const PounceRun run = runPounce(
      {"play", "--headless", "--replay", replay, "--watch", "/UI/Safe/Menu/Quit"}, scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<bool> shown;
  for (const auto& e : run.of("watch")) {
    if (shown.empty() || shown.back() != e["active"].get<bool>()) shown.push_back(e["active"]);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace pounce::testing

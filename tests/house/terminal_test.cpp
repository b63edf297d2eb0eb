// What a play prints to the terminal: warnings and errors, and the game's own trace lines only
// when asked for; the event stream carries every line either way.
#include "support/run_pounce.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pounce::testing {
namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HouseTerminal, TracesReachTheTerminalOnlyWhenVerboseAndTheEventsAlways) {
  TempFolder scratch;
  // The leg strikes trace each paw's hit ("Right 0.14"); the unknown sound warns.
  const std::string script =
      writeFile(scratch, "strike.txt",
                "0.1 call GameManager.PlaySound nosuch\n" +
                    readText(std::string(POUNCE_SOURCE_DIR) + "/bots/leg_strike.txt"));
  struct Case {
    std::vector<std::string> extra;
    bool tracesShown;
  };
  for (const Case& c : {Case{{}, false}, Case{{"-v"}, true}, Case{{"--verbose"}, true}}) {
    std::vector<std::string> args{"play",    "--headless", "--level", "3",
                                  "--input", script,       "--until", "won"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const PounceRun run = runPounce(args, scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int traces = 0;
    for (const auto& e : run.of("log")) {
      if (e["level"] == "debug" && e["text"].get<std::string>().rfind("Right ", 0) == 0) ++traces;
    }
    EXPECT_GT(traces, 0) << "the events carry the traces";
    EXPECT_NE(run.err.find("Sound  nosuch not found"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Right ") != std::string::npos, c.tracesShown) << run.err;
  }
}

}  // namespace
}  // namespace pounce::testing

/*
 * Runs the pounce program on a scene with planted mistakes and expects exit code 2 from both
 * `check` and `play`. The broken scene is written into a temporary folder, so reports can be
 * matched against that file's path plus a line number. `check` puts its report in run.out, while
 * `play` puts it in run.err, and the tests search accordingly. The bundled house is the
 * counterpart that has to come back with 0.
 */
#include "support/run_pounce.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pounce::testing {
namespace {

// One file with one of each kind of problem, each on a line of its own.
constexpr const char* kBroken = R"({
  "nodes": [
    {"name": "GameManager", "components": [
      {"type": "GameManagr"},
      {"type": "GameManager", "levelManager": "/Nowhere", "uiManagr": "/UI"}
    ]},
    {"name": "LevelManager", "components": [
      {"type": "LevelManager1", "levels": "all of them"}
    ]},
    {"name": "AudioManager", "components": [
      {"type": "AudioManager", "sounds": [{"name": "meow", "clip": ["../../etc/passwd"]}]}
    ]},
    {"template": "templates/missing.json"}
  ]
})";

TEST(CheckCommand, NamesEveryProblemWithItsPlace) {
  TempFolder scratch;
  const std::string file = writeFile(scratch, "broken.json", kBroken);
  const PounceRun run = runPounce({"check", file}, scratch, false);
  EXPECT_EQ(run.exitCode, 2);
  struct Expect {
    int line;
    const char* words;
  };
  for (const Expect& e :
       {Expect{4, "GameManagr"}, Expect{5, "/Nowhere"}, Expect{5, "uiManagr"},
        Expect{8, "all of them"}, Expect{11, "passwd"}, Expect{13, "missing.json"}}) {
    bool found = false;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(file + ":" + std::to_string(e.line) + ":", 0) == 0 &&
          line.find(e.words) != std::string::npos) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << "line " << e.line << " about " << e.words << " in:\n" << run.out;
  }
}

TEST(CheckCommand, TheBundledHouseHasNoProblems) {
  TempFolder scratch;
  const PounceRun run =
      runPounce({"check", std::string(POUNCE_BINARY_DIR) + "/assets/house.json"}, scratch, false);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

TEST(CheckCommand, TheGameRefusesABrokenSceneWithTheSameReport) {
  TempFolder scratch;
  TempFolder data;
  const std::string file = writeFile(scratch, "broken.json", kBroken);
  const PounceRun run = runPounce(
      {"play", "--headless", "--frames", "5", "--scene", file, "--data-dir", data.path().string()},
      scratch, false);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(file + ":4:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("GameManagr"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace pounce::testing

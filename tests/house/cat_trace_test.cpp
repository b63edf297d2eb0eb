// The tools for level makers over the bundled house: the cat traced under the stick with
// --watch, and the level list of `pounce levels`.
#include "house/house_run.h"

#include <gmock/gmock.h>

namespace pounce::testing {
namespace {

// The script pushes the stick one way at 0.5 s and sideways at 1.5 s, and the trace samples every
// 30 frames. The checks pick samples by index: the first while the cat stands, the second during
// the first push and the fourth after the change of direction.
TEST_F(HouseRun, WatchTracesTheCatWalkingUnderTheStick) {
  const PounceRun run =
      play(at(0.2, press(kPlay)) + at(0.5, "stick 0 1") + at(1.5, "stick 1 0") + at(2.0, "quit"),
           {"--watch", "CatController", "--watch-every", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto watches = run.of("watch");
  // Guards watches[3] below: ASSERT stops the test before an index past the end.
  ASSERT_GE(watches.size(), 4u);
  for (const auto& w : watches) {
    EXPECT_EQ(w["node"], "/Cat");
    EXPECT_EQ(w["frame"].get<long long>() % 30, 0) << "every 30 frames";
    EXPECT_TRUE(w["active"]);
    ASSERT_EQ(w["position"].size(), 3u);
  }
  const auto& still = watches.front();  // frame 30, before the stick moves
  const auto& walked = watches[3];      // frame 120, a second of walking
  // Absolute x and z changes are added, so the walk counts in whichever direction the cat heads:
  // -0.6 and 0.7 make 1.3.
  const double dz = walked["position"][2].get<double>() - still["position"][2].get<double>();
  EXPECT_GT(std::abs(dz) +
                std::abs(walked["position"][0].get<double>() - still["position"][0].get<double>()),
            1.0)
      << "the cat walked";
  EXPECT_NE(watches[1]["yaw"], walked["yaw"]) << "and turned with the stick";
  EXPECT_EQ(still["state"], "Idle_1");
  EXPECT_EQ(watches[1]["state"], "Walk") << "its state machine follows the stick";
}

TEST(LevelsCommand, ListsTheHousesLevelsAsATableAndAsJson) {
  TempFolder scratch;
  const PounceRun json = runPounce({"levels", "--json"}, scratch, false);
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json levels = nlohmann::json::parse(json.out);
  ASSERT_TRUE(levels.is_array());
  ASSERT_GE(levels.size(), 7u);
  // Stays false if no level has number 6, so a missing level fails the check too.
  bool feeding = false;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& l = levels[i];
    EXPECT_EQ(l["position"], i + 1);
    for (const char* key : {"levelNum", "useJoystick", "useJoystick2", "useTap", "levelAim"}) {
      EXPECT_TRUE(l.contains(key)) << key;
    }
    if (l["levelNum"] == 6) feeding = l["useTap"].get<bool>();
  }
  EXPECT_TRUE(feeding) << "the feeding level is played with taps";

  const PounceRun table = runPounce({"levels"}, scratch, false);
  ASSERT_EQ(table.exitCode, 0);
  EXPECT_THAT(table.out, ::testing::StartsWith("position  levelNum  useJoystick"));
  // The aim is taken from the JSON output, so both forms are checked against the same level data.
  EXPECT_THAT(table.out, ::testing::HasSubstr(levels[0]["levelAim"].get<std::string>()));
}

TEST(LevelsCommand, ASceneThatCannotBeReadIsReportedWithExitCodeTwo) {
  TempFolder scratch;
  // The file is well-formed JSON, but its node is a number and not an object, so it is refused for
  // its content and not its syntax.
  const PounceRun run = runPounce(
      {"levels", "--scene", writeFile(scratch, "bad.json", "{\"nodes\": [1]}")}, scratch, false);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, ::testing::HasSubstr("bad.json"));
}

}  // namespace
}  // namespace pounce::testing

// Every level is closed: the stick held against each side in turn never takes the cat off its
// level's floor, and nothing ends a level through a fall.
#include "house/house_run.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pounce::testing {
namespace {

struct Area {
  float minX, maxX, minZ, maxZ;  // the floor the cat must stay on
};

struct BoundsCase {
  int level;  // 1-based play position
  Area floor;
  bool steered;  // a joystick level, so the cat must have reached the sides
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

constexpr Area kLivingRoom{-3.0f, 3.0f, -3.4f, 4.6f};
constexpr Area kGarden{32.0f, 48.0f, -4.5f, 25.5f};
constexpr Area kHallway{-3.0f, 3.0f, -178.0f, -4.0f};

// Back toward the camera, the two near corners, then round the far side.
std::string pushAgainstEverySide() {
  std::string script = at(0.3, press(kPlay));
  double t = 0.6;
  for (const char* stick : {"0 -1", "0.6 -1", "-0.6 -1", "-1 -1", "-1 1", "1 1", "1 -1", "0 1"}) {
    script += at(t, std::string("stick ") + stick);
    t += 8.0;
  }
  return script + at(t, "quit");
}

struct LevelBounds : HouseRun, ::testing::WithParamInterface<BoundsCase> {};

TEST_P(LevelBounds, NoPushTakesTheCatOffItsFloor) {
  const BoundsCase c = GetParam();
  const PounceRun run = play(pushAgainstEverySide(), {"--level", std::to_string(c.level), "--watch",
                                                      "/Cat", "--watch-every", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto watched = run.of("watch");
  ASSERT_GT(watched.size(), 100u);
  Area reached{1e9f, -1e9f, 1e9f, -1e9f};
  for (const auto& w : watched) {
    const float x = w["position"][0], y = w["position"][1], z = w["position"][2];
    ASSERT_GT(y, -0.2f) << "fell at " << w["time"];
    ASSERT_TRUE(x > c.floor.minX && x < c.floor.maxX && z > c.floor.minZ && z < c.floor.maxZ)
        << "off the floor at " << x << ", " << z << " at " << w["time"];
    reached = {std::min(reached.minX, x), std::max(reached.maxX, x), std::min(reached.minZ, z),
               std::max(reached.maxZ, z)};
  }
  for (const auto& line : run.of("log")) {
    EXPECT_EQ(line["text"].get<std::string>().find("fell below"), std::string::npos);
  }
  if (c.steered) {  // it pressed against both sides and the near edge
    EXPECT_LT(reached.minX, c.floor.minX + 0.5f);
    EXPECT_GT(reached.maxX, c.floor.maxX - 0.5f);
    EXPECT_LT(reached.minZ, c.floor.minZ + 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    House, LevelBounds,
    ::testing::Values(BoundsCase{1, kLivingRoom, true}, BoundsCase{2, kLivingRoom, true},
                      BoundsCase{3, kLivingRoom, true}, BoundsCase{4, kLivingRoom, false},
                      BoundsCase{5, kLivingRoom, false}, BoundsCase{6, kLivingRoom, true},
                      BoundsCase{7, kGarden, true}, BoundsCase{8, kHallway, true}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace pounce::testing

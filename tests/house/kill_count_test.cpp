// The kill counter as a player sees it, drawn offscreen: each kill makes the label jump up in
// size, and it settles back to its resting size.
#include "engine/render/png_image.h"
#include "house/house_run.h"

#include <algorithm>
#include <string>

namespace pounce::testing {
namespace {

// The house's kill counter: yellow text in the upper left, below the level's aim.
bool isCounterYellow(const std::uint8_t* p) {
  return p[0] > 230 && p[1] > 170 && p[1] < 230 && p[2] < 90;
}

// Height in pixels of the counter's text; 0 when it is not seen.
int counterHeight(const RgbaImage& image) {
  int top = image.height;
  int bottom = -1;
  for (int y = image.height / 6; y < image.height / 3; ++y) {
    for (int x = 0; x < image.width / 2; ++x) {
      if (!isCounterYellow(&image.pixels[(std::size_t(y) * std::size_t(image.width) + x) * 4])) {
        continue;
      }
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return bottom < 0 ? 0 : bottom - top + 1;
}

// Every run at the same moment: no time away, so no welcome-back panel covers the counter.
constexpr const char* kNoTimeAway = "2026-03-14T09:00:00+01:00";

struct KillCounter : HouseRun {
  const std::string script = at(0.1, press(kPlay)) + at(0.2, "call UiManager.KillCountUpdtae 1") +
                             at(0.8, "call UiManager.KillCountUpdtae 2");

  /// The counter's height on screen in frame `frame` (60 per second) of the scripted kills.
  int heightAt(int frame) const {
    const std::string shot = (scratch.path() / ("frame" + std::to_string(frame) + ".png")).string();
    const PounceRun run =
        runPounce({"play", "--offscreen", "--width", "270", "--height", "480", "--clock",
                   kNoTimeAway, "--data-dir", data.path().string(), "--input",
                   writeFile(scratch, "input.txt", script), "--frames", std::to_string(frame + 1),
                   "--screenshot", shot, "--at", std::to_string(frame)},
                  scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(readPng(shot, image, error)) << error;
    return counterHeight(image);
  }
};

TEST_F(KillCounter, EachKillPunchesTheLabelUpAndItShrinksBackToItsRestingSize) {
  const int before = heightAt(45);  // 0.75 s, long after the first kill
  const int during = heightAt(49);  // a frame after the second kill
  const int after = heightAt(80);   // 0.53 s after it
  ASSERT_GT(before, 8) << "the counter shows after the first kill";
  EXPECT_GT(during, before * 1.2) << "before " << before << ", during " << during;
  EXPECT_NEAR(after, before, 1) << "before " << before << ", after " << after;
}

}  // namespace
}  // namespace pounce::testing

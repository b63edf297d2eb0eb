/*
 * Checks that a panel's anchors follow the screen's safe area, as fractions of the screen size,
 * and are rewritten only when that area changes.
 */
#include "ui/safe_area.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

TEST(SafeAreaTest, FitsThePanelToTheSafeAreaAndFollowsItsChanges) {
  GameWorld world([](Scene& s) { s.createNode("Panel").addComponent<RectTransform>(); });
  Screen& screen = world.engine().screen();
  screen.setSize(1080, 2340);
  screen.setSafeArea(PixelRect{{0, 132}, {1080, 2208}});
  world.load();
  Node& panel = *world.scene().find("/Panel");
  auto& area = panel.addComponent<SafeArea>();
  RectTransform& rect = *panel.getComponent<RectTransform>();
  EXPECT_NEAR(rect.anchorMin.x, 0.0f, 1e-6);
  // The margins are 132 / 2340 = 0.0564 and 2208 / 2340 = 0.9436, while the full width is used, so
  // x runs from 0 to 1.
  EXPECT_NEAR(rect.anchorMin.y, 0.0564f, 1e-4);
  EXPECT_NEAR(rect.anchorMax.x, 1.0f, 1e-6);
  EXPECT_NEAR(rect.anchorMax.y, 0.9436f, 1e-4);

  rect.anchorMin = {0.25f, 0.25f};  // left alone while the safe area stays the same
  world.frames(3);
  EXPECT_EQ(rect.anchorMin, glm::vec2(0.25f, 0.25f));

  screen.setSize(2340, 1080);  // the phone turns: the next physics step applies the new area
  screen.setSafeArea(PixelRect{{132, 0}, {2208, 1080}});
  world.frames(2);
  EXPECT_NEAR(rect.anchorMin.x, 132.0f / 2340.0f, 1e-6);
  EXPECT_NEAR(rect.anchorMax.y, 1.0f, 1e-6);
  // Kept as position and size, not as two corners: the width is 2208 - 132 = 2076.
  EXPECT_EQ(area.LastSafeArea, glm::vec4(132, 0, 2076, 1080));
}

}  // namespace
}  // namespace pounce::testing

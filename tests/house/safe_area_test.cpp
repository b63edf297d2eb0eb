// The house's interface kept inside a phone's safe area: the panels' container and every
// level badge are fitted to it, and follow it when the screen turns.
#include "house/house_world.h"

#include "engine/ui/rect_transform.h"

#include <glm/gtc/epsilon.hpp>

namespace pounce::testing {
namespace {

bool near(glm::vec2 a, glm::vec2 b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(HouseSafeArea, PanelsAndBadgesFitTheSafeAreaAndFollowARotation) {
  HouseWorld house;
  Screen& screen = house.world.engine().screen();
  screen.setSize(1080, 2340);
  screen.setSafeArea(PixelRect{{0, 132}, {1080, 2208}});
  house.world.load();
  house.world.frames(2);

  const char* fitted[] = {"/UI/Safe", "/Levels/Level1/LevelBadge/Safe"};
  for (const char* path : fitted) {
    SCOPED_TRACE(path);
    auto& rect = house.component<RectTransform>(path);
    EXPECT_TRUE(near(rect.anchorMin, {0.0f, 0.0564103f}))
        << rect.anchorMin.x << ", " << rect.anchorMin.y;
    EXPECT_TRUE(near(rect.anchorMax, {1.0f, 0.9435897f}))
        << rect.anchorMax.x << ", " << rect.anchorMax.y;
    // Its parent spans the screen, so the anchors land on the safe area's pixels.
    const PixelRect onScreen = rect.screenRect();
    EXPECT_NEAR(onScreen.min.y, 132.0f, 0.5f);
    EXPECT_NEAR(onScreen.max.y, 2208.0f, 0.5f);
    EXPECT_NEAR(onScreen.width(), 1080.0f, 0.5f);
  }

  // Turned on its side, the notch is on the left.
  screen.setSize(2340, 1080);
  screen.setSafeArea(PixelRect{{132, 0}, {2208, 1080}});
  house.world.frames(2);
  auto& safe = house.component<RectTransform>("/UI/Safe");
  EXPECT_TRUE(near(safe.anchorMin, {0.0564103f, 0.0f}));
  EXPECT_TRUE(near(safe.anchorMax, {0.9435897f, 1.0f}));
}

}  // namespace
}  // namespace pounce::testing

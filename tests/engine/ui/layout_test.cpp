#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

using testing::UiFixture;

struct LayoutTest : ::testing::Test, UiFixture {};

void expectRect(const PixelRect& r, glm::vec2 min, glm::vec2 max, float tol = 0.05f) {
  EXPECT_NEAR(r.min.x, min.x, tol);
  EXPECT_NEAR(r.min.y, min.y, tol);
  EXPECT_NEAR(r.max.x, max.x, tol);
  EXPECT_NEAR(r.max.y, max.y, tol);
}

struct RectCase {
  const char* name;
  glm::vec2 screen;
  glm::vec2 anchorMin, anchorMax, pos, size, pivot;
  glm::vec2 min, max;  // expected, screen pixels
};

class RectTable : public UiFixture, public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTable, AnchorsPivotAndSizeGiveThePixelRect) {
  const RectCase& c = GetParam();
  Node& root = canvas(c.screen);
  Node& n = scene->createNode("Panel", &root);
  auto& rt = rect(n, c.anchorMin, c.anchorMax, c.pos, c.size, c.pivot);
  start();
  expectRect(rt.screenRect(), c.min, c.max);
  // The node's position is its pivot on screen.
  const glm::vec2 pivotPixel = c.min + c.pivot * (c.max - c.min);
  EXPECT_NEAR(n.position().x, pivotPixel.x, 0.05f);
  EXPECT_NEAR(n.position().y, pivotPixel.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, RectTable,
    ::testing::Values(RectCase{"CentredBox",
                               {1080, 1920},
                               {.5f, .5f},
                               {.5f, .5f},
                               {0, 0},
                               {200, 100},
                               {.5f, .5f},
                               {440, 910},
                               {640, 1010}},
                      RectCase{"Stretched",
                               {1080, 1920},
                               {0, 0},
                               {1, 1},
                               {0, 0},
                               {0, 0},
                               {.5f, .5f},
                               {0, 0},
                               {1080, 1920}},
                      RectCase{"StretchedWithMargin",
                               {1080, 1920},
                               {0, 0},
                               {1, 1},
                               {0, 0},
                               {-40, -40},
                               {.5f, .5f},
                               {20, 20},
                               {1060, 1900}},
                      RectCase{"TopLeftCorner",
                               {1080, 1920},
                               {0, 1},
                               {0, 1},
                               {20, -20},
                               {300, 80},
                               {0, 1},
                               {20, 1820},
                               {320, 1900}},
                      RectCase{"BottomRightCorner",
                               {1080, 1920},
                               {1, 0},
                               {1, 0},
                               {-10, 10},
                               {100, 50},
                               {1, 0},
                               {970, 10},
                               {1070, 60}},
                      RectCase{"TopStrip",
                               {1080, 1920},
                               {0, 1},
                               {1, 1},
                               {0, 0},
                               {0, 160},
                               {.5f, 1},
                               {0, 1760},
                               {1080, 1920}},
                      RectCase{"OffCentrePivotMoves",
                               {1080, 1920},
                               {.5f, .5f},
                               {.5f, .5f},
                               {100, 0},
                               {200, 100},
                               {0, 0},
                               {640, 960},
                               {840, 1060}},
                      // Half the reference size: every unit is half a pixel.
                      RectCase{"HalfScale",
                               {540, 960},
                               {.5f, .5f},
                               {.5f, .5f},
                               {0, 0},
                               {200, 100},
                               {.5f, .5f},
                               {220, 455},
                               {320, 505}},
                      // A phone's safe area as fractions of a 1080x2340 screen.
                      RectCase{"SafeAreaAnchors",
                               {1080, 2340},
                               {0, 0.0564f},
                               {1, 0.9436f},
                               {0, 0},
                               {0, 0},
                               {.5f, .5f},
                               {0, 131.976f},
                               {1080, 2208.024f}}),
    [](const ::testing::TestParamInfo<RectCase>& i) { return std::string(i.param.name); });

TEST_F(LayoutTest, CanvasScaleBlendsWidthAndHeightInLogSpace) {
  const glm::vec2 ref(1080, 1920);
  EXPECT_FLOAT_EQ(Canvas::scaleFactorFor({1080, 2340}, ref, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(Canvas::scaleFactorFor({1080, 2340}, ref, 1.0f), 2340.0f / 1920.0f);
  EXPECT_NEAR(Canvas::scaleFactorFor({1080, 2340}, ref, 0.5f), std::sqrt(2340.0f / 1920.0f), 1e-5);
  EXPECT_NEAR(Canvas::scaleFactorFor({1280, 720}, ref, 0.5f),
              std::sqrt(1280.0f / 1080 * 720.0f / 1920), 1e-5);
  EXPECT_FLOAT_EQ(Canvas::scaleFactorFor({0, 720}, ref, 0.5f), 1.0f);  // a minimised window

  Node& root = canvas({1080, 2340}, 1.0f);
  start();
  const Canvas& c = *root.getComponent<Canvas>();
  EXPECT_NEAR(c.rect().width(), 1080.0f / (2340.0f / 1920.0f), 0.01f);
  EXPECT_NEAR(c.rect().height(), 1920.0f, 0.01f);
}

TEST_F(LayoutTest, AnExpandingCanvasKeepsTheWholeReferenceOnEveryScreen) {
  const glm::vec2 ref(1080, 1920);
  const struct {
    glm::vec2 screen;
    float scale;
  } cases[] = {{{540, 960}, 0.5f}, {{1080, 2340}, 1.0f}, {{1280, 720}, 0.375f}, {{0, 720}, 1.0f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Canvas::expandScaleFor(c.screen, ref), c.scale) << c.screen.x;
  }
  Node& root = canvas({1280, 720}, 0.0f);
  root.getComponent<Canvas>()->expand = true;
  start();
  const Canvas& landscape = *root.getComponent<Canvas>();
  EXPECT_NEAR(landscape.rect().height(), 1920.0f, 0.01f) << "matching the width would cut it";
  EXPECT_NEAR(landscape.rect().width(), 1280.0f / 0.375f, 0.01f);
}

TEST_F(LayoutTest, NestedRectsFollowTheParentAndItsScale) {
  Node& root = canvas({540, 960});  // 0.5 pixels per unit
  Node& panel = scene->createNode("Panel", &root);
  rect(panel, {0, 0}, {1, 1}, {0, 0}, {-80, -80});  // 40 units margin
  Node& badge = scene->createNode("Badge", &panel);
  auto& rt =
      rect(badge, {1, 1}, {1, 1}, {-50, -50}, {100, 100});  // in the panel's top-right corner
  start();
  // The panel covers pixels (20, 20)-(520, 940); the badge is 50 pixels square in its corner.
  expectRect(rt.screenRect(), {470, 890}, {520, 940});
  // A pulse of the parent grows the child about the parent's pivot, as drawn.
  panel.setLocalScale(glm::vec3(2.0f, 2.0f, 1.0f));
  const PixelRect big = rt.screenRect();
  EXPECT_NEAR(big.width(), 100.0f, 0.01f);
  EXPECT_NEAR(big.max.x, 270.0f + 2.0f * (520.0f - 270.0f), 0.01f);
}

TEST_F(LayoutTest, AMovedNodeKeepsItsPlaceAndStillFollowsItsAnchors) {
  Node& root = canvas({1080, 1920});
  Node& item = scene->createNode("Cash", &root);
  auto& rt = rect(item, {0, 1}, {0, 1}, {100, -100}, {50, 50});
  start();
  EXPECT_EQ(glm::vec2(item.position()), glm::vec2(100, 1820));

  item.setPosition({300.0f, 1500.0f, 0.0f});  // what a move tween does
  idle();
  EXPECT_EQ(glm::vec2(item.position()), glm::vec2(300, 1500));
  EXPECT_EQ(rt.anchoredPosition, glm::vec2(300, -420));

  screen.setSize(1080, 2340);  // a taller screen: the top anchor moves up, and the item with it
  idle();
  const float top = root.getComponent<Canvas>()->rect().height();
  EXPECT_NEAR(item.localPosition().y, top - 420.0f, 0.01f);

  rt.setAnchoredPosition({0, 0});
  EXPECT_NEAR(item.localPosition().y, top, 0.01f);
  idle();
  EXPECT_NEAR(item.localPosition().y, top, 0.01f);
}

// The layout leaves alone what did not change, so every input must still reach the rects below
// it on the next layout: a field written by code, a parent resized, a node moved, the screen.
TEST_F(LayoutTest, EveryChangeReachesTheRectsBelowOnTheNextLayout) {
  Node& root = canvas({1080, 1920}, 0.0f);  // one pixel per unit at any height
  Node& panel = scene->createNode("Panel", &root);
  auto& panelRect = rect(panel, {0, 0}, {1, 1}, {0, 0}, {-80, -80});
  Node& bar = scene->createNode("Bar", &panel);
  auto& barRect = rect(bar, {0, 1}, {1, 1}, {0, 0}, {0, 100}, {0.5f, 1});
  Node& icon = scene->createNode("Icon", &bar);
  auto& iconRect = rect(icon, {1, 0}, {1, 0}, {-10, 10}, {40, 40}, {1, 0});
  start();
  expectRect(iconRect.screenRect(), {990, 1790}, {1030, 1830});

  panelRect.sizeDelta = {-200, -200};  // the panel shrinks: the bar and its icon come with it
  idle();
  expectRect(barRect.screenRect(), {100, 1720}, {980, 1820});
  expectRect(iconRect.screenRect(), {930, 1730}, {970, 1770});

  barRect.pivot = {0.5f, 0};  // the bar hangs from its pivot now: its rectangle moves up
  idle();
  expectRect(barRect.screenRect(), {100, 1820}, {980, 1920});
  expectRect(iconRect.screenRect(), {930, 1830}, {970, 1870});

  icon.setLocalPosition({-100, 0, 5});  // moved by code: kept, and read back
  idle();
  EXPECT_EQ(icon.localPosition(), glm::vec3(-100, 0, 5));
  EXPECT_EQ(iconRect.anchoredPosition, glm::vec2(-540, 0));

  // A taller screen: the panel grows, the bar moves up with the panel's top at the same size,
  // and the icon rides along on it.
  screen.setSize(1080, 2340);
  idle();
  expectRect(barRect.screenRect(), {100, 2240}, {980, 2340});
  expectRect(iconRect.screenRect(), {400, 2240}, {440, 2280});

  iconRect.sizeDelta = {80, 40};
  idle();
  expectRect(iconRect.screenRect(), {360, 2240}, {440, 2280});
}

TEST_F(LayoutTest, HiddenNodesAreLaidOutToo) {
  Node& root = canvas({1080, 1920});
  Node& pool = scene->createNode("Pool", &root);
  rect(pool, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  pool.setActive(false);
  Node& item = scene->createNode("Item", &pool);
  rect(item, {.5f, .5f}, {.5f, .5f}, {10, 20}, {40, 40});
  start();
  EXPECT_EQ(glm::vec2(item.position()), glm::vec2(550, 980));
  EXPECT_EQ(UiSystem::screenPointOf(item), glm::vec2(550, 980));
  EXPECT_FALSE(UiSystem::screenPointOf(root).has_value());
}

TEST_F(LayoutTest, TheLayoutFollowsNodesAddedMovedAndRemovedAfterTheFirst) {
  Node& root = canvas({1080, 1920});
  Node& left = scene->createNode("Left", &root);
  rect(left, {0, 0}, {0, 1}, {100, 0}, {200, 0});  // 200 units wide on the left edge
  Node& right = scene->createNode("Right", &root);
  rect(right, {1, 0}, {1, 1}, {-100, 0}, {200, 0});
  start();
  // Added later, under a node without a rectangle (which passes a zero one at its origin).
  Node& group = scene->createNode("Group", &left);
  Node& dot = scene->createNode("Dot", &group);
  auto& rt = rect(dot, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  idle();
  EXPECT_EQ(glm::vec2(dot.position()), glm::vec2(100, 960));
  dot.setParent(&right, false);
  idle();
  EXPECT_EQ(glm::vec2(dot.position()), glm::vec2(1080, 1920));
  // A rectangle taken away: the node is left where it was and is no longer placed.
  scene->destroy(rt);
  idle();
  right.getComponent<RectTransform>()->anchoredPosition = {-200, 0};
  idle();
  EXPECT_EQ(glm::vec2(right.position()), glm::vec2(880, 960));
  EXPECT_EQ(dot.localPosition(), glm::vec3(100, 960, 0));
}

}  // namespace
}  // namespace pounce

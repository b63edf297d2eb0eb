// Text drawn through the glyph atlas by the real renderer, offscreen, in GL 3.3 and in GLES 3.0.
#include "offscreen_gl.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

using testing::OffscreenGl;
using testing::UiFixture;

// Renders a small UI canvas offscreen and checks the pixels that come back. Each test adds labels
// under the fixture's root, calls start() to lay the scene out, then draws through a temporary
// overlay and reads the image. The checks either sort the ink by colour and bounds or compare two
// whole images. SetUp has to come first, because it creates the canvas that label() hangs its
// nodes on.
constexpr int kWidth = 320;
constexpr int kHeight = 160;

struct TextGlTest : ::testing::TestWithParam<GlApi>, UiFixture {
  OffscreenGl gl{kWidth, kHeight, GetParam()};
  Node* root = nullptr;

  void SetUp() override {
    POUNCE_REQUIRE_GL(gl);
    root = &canvas({kWidth, kHeight});
    root->getComponent<Canvas>()->referenceResolution = {kWidth, kHeight};  // a unit a pixel
    gl.renderer->fallbackClearColor = glm::vec4(0, 0, 0, 1);
  }
  Text& label(const std::string& text, glm::vec2 centre, glm::vec2 size, float fontSize = 40) {
    Node& n = box("Label", *root, centre, size);
    // box() gives the node an Image as well; zero alpha keeps that rectangle out of the picture,
    // so only the text leaves ink.
    n.getComponent<Image>()->color.a = 0.0f;
    auto& t = n.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
  }
  // The step is registered for a single render and removed by its id before the pixels are read,
  // so the next image starts without it and its captures need not outlive this call.
  RgbaImage drawWith(const std::function<void(Painter2D&)>& step) {
    const int id = gl.renderer->overlays().add(step);
    gl.renderer->render(*scene);
    gl.renderer->overlays().remove(id);
    return gl.read();
  }
  RgbaImage drawUi() {
    return drawWith([this](Painter2D& p) { ui.draw(p); });
  }
};

struct Ink {
  // Starts inside out, so the first inked pixel sets both corners. With no ink it stays inside
  // out.
  PixelRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  int red = 0;
  int green = 0;
  int other = 0;
};

// Scans columns x0 up to but not including x1. Pixels whose channels sum to less than 0.5 count as
// background. Sums from 0.5 to 0.9 widen the box but enter no colour count, so a half-lit red edge
// of (0.6, 0, 0) is ink without a colour.
Ink inkIn(const RgbaImage& img, int x0, int x1) {
  Ink ink;
  for (int y = 0; y < img.height; ++y) {
    for (int x = x0; x < x1; ++x) {
      const glm::vec4 p = OffscreenGl::pixel(img, x, y);
      if (p.r + p.g + p.b < 0.5f) {
        continue;
      }
      ink.box.min = glm::min(ink.box.min, glm::vec2(x, y));
      // The far corner is exclusive: a lone pixel at (3, 4) gives a box from (3, 4) to (4, 5), one
      // unit each way.
      ink.box.max = glm::max(ink.box.max, glm::vec2(x + 1, y + 1));
      const bool solid = p.r + p.g + p.b > 0.9f;
      if (solid && p.r > 0.9f && p.g < 0.1f && p.b < 0.1f) {
        ++ink.red;
      } else if (solid && p.g > 0.9f && p.r < 0.1f && p.b < 0.1f) {
        ++ink.green;
      } else if (solid) {
        ++ink.other;
      }
    }
  }
  return ink;
}

TEST_P(TextGlTest, TextLandsWhereItsMeasureSaysInTheColoursAsked) {
  Text& t = label("<color=red>HH</color><color=#00ff00>HH</color>", {160, 80}, {300, 100});
  start();
  const RgbaImage img = drawUi();

  TextRasterizer raster;
  const TextStyle base{false, t.color, t.fontSize};
  const glm::ivec2 size = raster.measure(parseRichText(t.text, base), {});
  // The block is centred on the label and snapped to whole pixels: one of 110 by 47 would start at
  // (105, 56.5) before rounding.
  const glm::vec2 at = glm::round(glm::vec2(160, 80) - glm::vec2(size) * 0.5f);
  const Ink all = inkIn(img, 0, kWidth);
  // H has no overhang: its ink starts a bearing in from the block and stays inside it.
  EXPECT_GE(all.box.min.x, at.x);
  EXPECT_LE(all.box.min.x, at.x + 5);
  EXPECT_LE(all.box.max.x, at.x + size.x);
  EXPECT_GE(all.box.max.x, at.x + size.x - 5);
  EXPECT_GE(all.box.min.y, at.y);
  EXPECT_LE(all.box.max.y, at.y + size.y);
  EXPECT_GT(all.box.height(), size.y / 2);

  // Four equal letters put the midpoint between the second and third, so a colour that leaks
  // across the tag shows up in the wrong half's count.
  const int middle = static_cast<int>(at.x) + size.x / 2;
  const Ink left = inkIn(img, 0, middle);
  const Ink right = inkIn(img, middle, kWidth);
  EXPECT_GT(left.red, 150);
  EXPECT_EQ(left.green + left.other, 0);
  EXPECT_GT(right.green, 150);
  EXPECT_EQ(right.red + right.other, 0);
}

TEST_P(TextGlTest, ManyLabelsOverPanelsShareOneTextureAndDraw) {
  for (int i = 0; i < 12; ++i) {
    // i / 4 is an integer division: panel 5 falls in column 1, row 1, centred at (120, 80).
    const glm::vec2 centre(40.0f + 80.0f * static_cast<float>(i % 4), 30.0f + 50.0f * (i / 4));
    Image& panel = *box("Panel", *root, centre, {70, 40}).getComponent<Image>();
    panel.color = glm::vec4(0.2f, 0.3f, 0.8f, 1.0f);
    panel.cornerRadius = 8;
    Node& n = box("Label", panel.node(), {35, 20}, {70, 40});
    n.getComponent<Image>()->color.a = 0.0f;
    auto& t = n.addComponent<Text>();
    t.text = "No. " + std::to_string(i);
    t.fontSize = 16;
  }
  start();
  const RgbaImage img = drawUi();
  // The first panel comes before any text: one draw of the white pixel, then one of the page.
  EXPECT_LE(gl.renderer->stats().drawCalls, 2);
  // The corner panel spans 5 to 75 across and 10 to 50 in height, and (8, 14) is still inside its
  // rounded corner. The rows at 30, 80 and 130 mirror each other in a height of 160, so either
  // direction of y hits a panel.
  const glm::vec4 panel = OffscreenGl::pixel(img, 8, 14);
  EXPECT_NEAR(panel.b, 0.8f, 0.02f);
  EXPECT_GT(inkIn(img, 0, kWidth).other, 100);  // white glyphs over the blue
}

TEST_P(TextGlTest, AnAtlasThatFillsUpKeepsDrawingTheRightText) {
  Text& t = label("WAVE hello", {160, 110}, {300, 60});
  label("<b>Bold</b> 42", {160, 40}, {300, 60}, 30).outlineColor = glm::vec4(1, 0, 0, 1);
  root->child(1)->getComponent<Text>()->outlineWidth = 3;
  start();
  // A page that holds a few glyphs only: it is emptied and refilled within each frame.
  UiPainter tiny(GlyphAtlas::Limits{64, 16, 64, 1});
  UiPainter roomy;
  // Both painters live through the two strings, so the second pass starts from atlases already
  // used for the first.
  for (const char* text : {"WAVE hello", "quiz JUMP"}) {
    t.text = text;
    const RgbaImage want =
        drawWith([&](Painter2D& p) { roomy.drawCanvas(*root->getComponent<Canvas>(), p); });
    const RgbaImage got = drawWith([&](Painter2D& p) {
      tiny.drawCanvas(*root->getComponent<Canvas>(), p);
      tiny.endFrame();
    });
    EXPECT_EQ(tiny.atlas().pageCount(), 1u);
    EXPECT_GT(inkIn(want, 0, kWidth).red, 20) << "the outline is drawn";
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch names the text and does not print both
    // pixel buffers.
    EXPECT_TRUE(got.pixels == want.pixels) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Apis, TextGlTest, ::testing::Values(GlApi::Core33, GlApi::Es30),
                         [](const auto& info) {
                           return std::string(info.param == GlApi::Es30 ? "Es30" : "Core33");
                         });

}  // namespace
}  // namespace pounce

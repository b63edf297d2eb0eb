// What the interface asks the 2D painter to draw. The painter here keeps the calls instead of
// drawing them (a GL painter needs a context), which is the seam the renderer offers for this.
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

using testing::UiFixture;

// One painter call as recorded. Fields that a call has no value for keep their defaults, so a
// "clip" entry carries a rectangle and an "unclip" entry just its name. The texture is a borrowed
// pointer, good for comparing identity while its owner lives.
struct Drawn {
  std::string what;  // "rect", "rounded", "texture", "clip", "unclip"
  PixelRect rect = {};
  glm::vec4 colour{0.0f};
  float radius = 0.0f;
  const Texture2D* texture = nullptr;
};

// Records each call in order and keeps a stack of clips beside the list, so that clip() can answer
// as a real painter would. The list grows across frames: a test that draws twice clears calls
// first, or its indices still point into the earlier frame.
struct KeepingPainter : Painter2D {
  glm::vec2 size{1080, 1920};
  std::vector<Drawn> calls;
  std::vector<PixelRect> clips;

  glm::vec2 screenSize() const override { return size; }
  void fillRect(const PixelRect& r, const glm::vec4& c) override {
    calls.push_back({"rect", r, c});
  }
  void fillRoundedRect(const PixelRect& r, float radius, const glm::vec4& c) override {
    calls.push_back({"rounded", r, c, radius});
  }
  void drawTexture(const PixelRect& r, const Texture2D& t, const glm::vec4& tint) override {
    calls.push_back({"texture", r, tint, 0.0f, &t});
  }
  // Recorded as a plain "texture" call with the source region dropped, so tests can check where a
  // glyph lands and its tint, but not which part of the atlas it shows.
  void drawTextureRegion(const PixelRect& r, const Texture2D& t, const PixelRect&,
                         const glm::vec4& tint) override {
    drawTexture(r, t, tint);
  }
  void pushClip(const PixelRect& r) override {
    calls.push_back({"clip", r});
    clips.push_back(r);
  }
  // Needs a matching pushClip before it, since pop_back on an empty vector is undefined behaviour.
  void popClip() override {
    calls.push_back({"unclip"});
    clips.pop_back();
  }
  // With nothing pushed the clip is the whole screen. Otherwise it is the innermost rectangle
  // exactly as pushed, not intersected with the outer ones.
  PixelRect clip() const override { return clips.empty() ? PixelRect{{0, 0}, size} : clips.back(); }
};

// The fixture base is constructed before the members, so canvas() can already be called in root's
// initialiser. Tests add boxes under root, call start(), then draw into the painter and read its
// calls.
struct DrawingTest : ::testing::Test, UiFixture {
  KeepingPainter painter;
  Node* root = &canvas({540, 960});  // half a pixel per unit

  Image& colourBox(const std::string& name, Node& parent, glm::vec2 centre, glm::vec2 size,
                   glm::vec4 colour) {
    auto* img = box(name, parent, centre, size).getComponent<Image>();
    img->color = colour;
    return *img;
  }
  // Keeps the drawing order, so comparing the whole list checks order, colours and the absence of
  // extra shapes at once.
  std::vector<glm::vec4> colours(const std::string& what) const {
    std::vector<glm::vec4> out;
    for (const Drawn& d : painter.calls) {
      if (d.what == what) {
        out.push_back(d.colour);
      }
    }
    return out;
  }
};

TEST_F(DrawingTest, DrawsInHierarchyOrderClippedToTheCanvas) {
  const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), grey(.5f, .5f, .5f, 1);
  Image& back = colourBox("Back", *root, {540, 960}, {1000, 1000}, red);
  back.cornerRadius = 40;
  // A child of Back, so it comes after Back and before Back's next sibling, Later: the order is
  // depth first.
  colourBox("Front", back.node(), {100, 100}, {100, 100}, green);
  colourBox("Later", *root, {540, 960}, {200, 200}, blue);
  colourBox("Hidden", *root, {540, 960}, {200, 200}, grey).node().setActive(false);
  // Fully transparent, so it must leave no call, just like the inactive node and the disabled
  // image around it.
  colourBox("Clear", *root, {540, 960}, {200, 200}, glm::vec4(1, 1, 1, 0));
  colourBox("Off", *root, {540, 960}, {200, 200}, grey).setEnabled(false);
  start();
  ui.draw(painter);

  // At least the clip, three boxes and the unclip. It also guards the index used below.
  ASSERT_GE(painter.calls.size(), 5u);
  EXPECT_EQ(painter.calls.front().what, "clip");
  EXPECT_EQ(painter.calls.front().rect, (PixelRect{{0, 0}, {540, 960}}));
  EXPECT_EQ(painter.calls.back().what, "unclip");
  EXPECT_EQ(colours("rounded"), (std::vector<glm::vec4>{red, green, blue}));
  // In units the box spans 540 ± 500 by 960 ± 500, that is (40, 460) to (1040, 1460), and half of
  // that in pixels.
  EXPECT_EQ(painter.calls[1].rect, (PixelRect{{20, 230}, {520, 730}}));
  EXPECT_FLOAT_EQ(painter.calls[1].radius, 20.0f);  // 40 units at half a pixel each
}

TEST_F(DrawingTest, HigherCanvasesDrawOnTop) {
  Node& top = scene->createNode("Overlay");
  top.addComponent<Canvas>().sortingOrder = 5;
  colourBox("OnTop", top, {540, 960}, {100, 100}, glm::vec4(0, 0, 1, 1));
  // Created after the blue box but on the lower canvas, so it has to be drawn first.
  colourBox("Below", *root, {540, 960}, {100, 100}, glm::vec4(1, 0, 0, 1));
  start();
  ui.draw(painter);
  EXPECT_EQ(colours("rounded"), (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 0, 1, 1}}));
}

TEST_F(DrawingTest, ASliderFillsItsShareOfTheTrack) {
  Image& track = colourBox("Bar", *root, {540, 960}, {800, 60}, glm::vec4(.2f, .2f, .2f, 1));
  auto& bar = track.node().addComponent<Slider>();
  bar.fillPadding = 10;
  // Written straight to the field, past setValue, and still drawn as a full track and no wider.
  bar.value = std::numeric_limits<float>::infinity();  // a ratio with nothing needed
  start();
  ui.draw(painter);
  // Clip, track, fill, unclip, which makes index 2 the fill.
  ASSERT_EQ(painter.calls.size(), 4u);
  // The track covers pixels (70, 465) to (470, 495). A padding of 10 units takes 5 pixels off each
  // side, leaving 390 pixels for a full bar.
  EXPECT_EQ(painter.calls[2].rect, (PixelRect{{75, 470}, {465, 490}}));

  bar.setValue(0.25f);
  painter.calls.clear();
  ui.draw(painter);
  EXPECT_FLOAT_EQ(painter.calls[2].rect.width(), 390.0f * 0.25f);
  bar.setValue(std::nanf(""));
  EXPECT_EQ(bar.value, 0.0f);
}

TEST_F(DrawingTest, APressedButtonDarkens) {
  Image& face = colourBox("Start", *root, {540, 960}, {300, 120}, glm::vec4(1, 1, 1, 1));
  face.node().addComponent<Button>();
  start();
  // Pointer positions are screen pixels: the button's centre of (540, 960) units, halved.
  down({270, 480});
  ui.draw(painter);
  EXPECT_LT(colours("rounded").at(0).r, 1.0f);
  EXPECT_EQ(colours("rounded").at(0).a, 1.0f);
  up();
  painter.calls.clear();
  ui.draw(painter);
  EXPECT_EQ(colours("rounded").at(0), glm::vec4(1.0f));
}

TEST_F(DrawingTest, TextIsDrawnAGlyphAQuadPlacedByItsAlignment) {
  Node& n = box("Cash", *root, {540, 960}, {600, 200});
  // A clear background draws nothing, but the node keeps its rectangle for the text to align in.
  n.getComponent<Image>()->color.a = 0.0f;
  auto& label = n.addComponent<Text>();
  label.text = "1<color=red>20</color>";
  label.alignment = TextAnchor::UpperRight;
  label.shadowColor = glm::vec4(0, 0, 0, 0.5f);
  start();
  auto glyphQuads = [&] {
    std::vector<Drawn> out;
    for (const Drawn& d : painter.calls) {
      if (d.what == "texture") {
        out.push_back(d);
      }
    }
    return out;
  };
  ui.draw(painter);
  const std::vector<Drawn> quads = glyphQuads();
  // The tags are not drawn, so "1" and "20" give three glyphs. Quads 0 to 2 are the shadow and 3
  // to 5 the text, in the same order, so i pairs with i + 3.
  ASSERT_EQ(quads.size(), 6u);  // the shadow's three glyphs, then the text's
  UiPainter layouts;            // lays text out as the system's painter does
  const TextBlock& block = layouts.textBlock(label, 600.0f, 0.5f);
  PixelRect ink = quads[3].rect;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(quads[i].colour, (glm::vec4(0, 0, 0, 0.5f) * quads[i + 3].colour));
    // 3 units are 1.5 pixels, which round to 2. Y points up, so the shadow falls to the right and
    // below.
    EXPECT_EQ(quads[i].rect.min, quads[i + 3].rect.min + glm::vec2(2, -2));  // 3 units, rounded
    EXPECT_EQ(quads[i + 3].rect.min, glm::round(quads[i + 3].rect.min));     // whole pixels
    EXPECT_EQ(quads[i + 3].texture, quads[3].texture);                       // one atlas page
    ink = PixelRect{glm::min(ink.min, quads[i + 3].rect.min),
                    glm::max(ink.max, quads[i + 3].rect.max)};
  }
  EXPECT_EQ(quads[3].colour, glm::vec4(1.0f));
  EXPECT_EQ(quads[4].colour, glm::vec4(1, 0, 0, 1));
  // The block's upper-right corner is the label's: 540 + 300 units and 960 + 100, halved.
  EXPECT_NEAR(ink.max.x, 420.0f, 2.0f);
  EXPECT_LE(ink.max.y, 530.0f);
  // The top of a glyph sits somewhat under the top of its line, so the ink may fall short of the
  // box by up to a third of the block's height.
  EXPECT_GT(ink.max.y, 530.0f - static_cast<float>(block.size.y) / 3.0f);
  EXPECT_NEAR(ink.min.x, 420.0f - static_cast<float>(block.size.x), 2.0f);

  // The same look draws the same quads; a pulse stretches them about the anchor.
  painter.calls.clear();
  ui.draw(painter);
  ASSERT_EQ(glyphQuads().size(), 6u);
  EXPECT_EQ(glyphQuads()[5].rect, quads[5].rect);
  n.setLocalScale(glm::vec3(1.25f, 1.25f, 1.0f));
  painter.calls.clear();
  ui.draw(painter);
  const Drawn pulsed = glyphQuads()[5];
  // The last digit's own quad is scaled by 1.25 and, being right of the pivot, its right edge
  // moves further out.
  EXPECT_NEAR(pulsed.rect.width(), quads[5].rect.width() * 1.25f, 0.01f);
  EXPECT_GT(pulsed.rect.max.x, quads[5].rect.max.x);
}

}  // namespace
}  // namespace pounce

// Text laid out in glyphs and single glyphs rasterised, with no window and no GL.
#include "engine/ui/text_raster.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pounce {
namespace {

// Checks text layout and glyph rasterisation on the CPU. Markup is parsed into styled runs on top
// of this base style, laid out into a block of placed glyphs, and then judged by its size, pens
// and keys; some tests go on to rasterise a glyph's key and look at its coverage. Sizes are mainly
// compared between two layouts, with a few pixels of slack for rounding.
const TextStyle kWhite{false, glm::vec4(1.0f), 40.0f};

struct TextRasterTest : ::testing::Test {
  TextRasterizer raster;
  void SetUp() override {
    ASSERT_TRUE(raster.ready()) << "no font: is fonts-dejavu-core installed?";
  }
  TextBlock lay(const std::string& text, TextLayout layout = {}) {
    return raster.layOut(parseRichText(text, kWhite), layout);
  }
  // Takes the size from a full layout rather than from measure(); the two are checked against each
  // other in the glyph placement test.
  glm::ivec2 size(const std::string& text, TextLayout layout = {}) {
    return lay(text, layout).size;
  }
};

// Fontconfig answers a request for a missing font with its nearest match, so the returned file
// name is what has to be checked.
TEST_F(TextRasterTest, FontconfigFindsDejaVu) {
  EXPECT_NE(findFontFile("DejaVu Sans").find("DejaVuSans"), std::string::npos);
  EXPECT_NE(findFontFile("DejaVu Sans:style=Bold").find("Bold"), std::string::npos);
}

TEST_F(TextRasterTest, GlyphsFollowEachOtherInsideTheMeasuredBlock) {
  const TextBlock b = lay("Hello 123");
  ASSERT_EQ(b.glyphs.size(), 8u);  // the space takes room but draws nothing
  EXPECT_EQ(b.outlineGlyphs, 0u);
  EXPECT_EQ(raster.measure(parseRichText("Hello 123", kWhite), {}), b.size);
  EXPECT_GT(b.size.x, 150);
  EXPECT_NEAR(b.size.y, 47, 3);  // a line of DejaVu Sans at 40 pixels per em
  for (std::size_t i = 1; i < b.glyphs.size(); ++i) {
    EXPECT_GT(b.glyphs[i].pen.x, b.glyphs[i - 1].pen.x);
    EXPECT_EQ(b.glyphs[i].pen.y, b.glyphs[0].pen.y);  // one baseline
  }
  // Every glyph's ink lies in the block, give or take a pixel of overhang.
  for (const PlacedGlyph& g : b.glyphs) {
    const GlyphBitmap bm = raster.rasterise(g.key);
    // left runs rightwards from the pen, but top counts upwards from the baseline while pen.y
    // grows downwards, hence the subtraction below. A pen at y 37 with a top of 29 puts the first
    // row of ink at 8.
    EXPECT_GE(g.pen.x + bm.left, -1);
    EXPECT_LE(g.pen.x + bm.left + bm.width, b.size.x + 1);
    EXPECT_GE(g.pen.y - bm.top, 0);
    EXPECT_LE(g.pen.y - bm.top + bm.height, b.size.y);
  }
  EXPECT_TRUE(lay("").glyphs.empty());
  // Empty text has no height either, not that of one blank line.
  EXPECT_EQ(size(""), glm::ivec2(0));
}

TEST_F(TextRasterTest, GlyphsAreAntialiasedAndAnOutlineGrowsThem) {
  const TextBlock b = lay("O");
  ASSERT_EQ(b.glyphs.size(), 1u);
  const GlyphBitmap fill = raster.rasterise(b.glyphs[0].key);
  ASSERT_FALSE(fill.coverage.empty());
  // Counts the middle greys, which only antialiased edges produce; a plain black and white bitmap
  // would give none.
  const auto partial = std::count_if(fill.coverage.begin(), fill.coverage.end(),
                                     [](std::uint8_t c) { return c > 20 && c < 235; });
  EXPECT_GT(partial, 20);
  GlyphKey ringed = b.glyphs[0].key;
  ringed.outline = 3;
  const GlyphBitmap ring = raster.rasterise(ringed);
  // An outline of 3 adds that much on each side: a fill 30 wide becomes 36, its left edge moves 3
  // left and its top 3 up. The slack of one allows for rounding.
  EXPECT_NEAR(ring.width, fill.width + 6, 1);
  EXPECT_NEAR(ring.left, fill.left - 3, 1);
  EXPECT_NEAR(ring.top, fill.top + 3, 1);
  // The ring holds the fill as well: the middle of the O's stroke is covered in both.
  const int y = fill.height / 2;
  // Walks the middle row to its first fully covered pixel, which is in the left stroke of the O.
  const int x = std::find_if(fill.coverage.begin() + y * fill.width,
                             fill.coverage.begin() + (y + 1) * fill.width,
                             [](std::uint8_t c) { return c == 255; }) -
                (fill.coverage.begin() + y * fill.width);
  // Moves the pixel from the fill's bitmap to the ring's by way of the pen they share. With
  // fill.left 2 and ring.left -1, column 4 becomes column 7. The rows use the opposite sign
  // because top counts upwards.
  const int rx = x + fill.left - ring.left;
  const int ry = y + ring.top - fill.top;
  EXPECT_EQ(ring.coverage[static_cast<std::size_t>(ry) * ring.width + rx], 255);
}

TEST_F(TextRasterTest, RichTextChangesColourWeightAndSize) {
  const TextBlock b = lay("a<color=red>b</color><b>c</b>");
  ASSERT_EQ(b.glyphs.size(), 3u);
  // Colour belongs to the placed glyph while weight is part of its key, so recolouring text does
  // not call for another bitmap.
  EXPECT_EQ(b.glyphs[0].colour, glm::vec4(1.0f));
  EXPECT_EQ(b.glyphs[1].colour, glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(b.glyphs[1].key.bold);
  EXPECT_TRUE(b.glyphs[2].key.bold);
  EXPECT_GT(size("<b>cash</b>").x, size("cash").x);
  // 80 is twice the base size of 40; asking for more than one and a half times the height leaves
  // room for rounding.
  EXPECT_GT(size("<size=80>cash</size>").y, size("cash").y * 3 / 2);
  // The canvas scale multiplies sizes.
  TextLayout half;
  half.scale = 0.5f;
  EXPECT_NEAR(size("cash", half).x, size("cash").x / 2, 3);
  // The key holds the size after scaling: 40 times 0.5 is 20.
  EXPECT_EQ(lay("cash", half).glyphs[0].key.pixels, 20);
}

TEST_F(TextRasterTest, LongTextWrapsAtSpacesWithinTheWidth) {
  const std::string line = "Catch the mouse before it gets away";
  const glm::ivec2 one = size(line);
  TextLayout narrow;
  // Two lines of this width hold at most 0.8 of the text, so at least three are needed.
  narrow.maxWidth = static_cast<float>(one.x) / 2.5f;
  const TextBlock wrapped = lay(line, narrow);
  EXPECT_LE(static_cast<float>(wrapped.size.x), narrow.maxWidth);
  EXPECT_GE(wrapped.size.y, one.y * 3);
  for (const PlacedGlyph& g : wrapped.glyphs) {
    EXPECT_LE(static_cast<float>(g.pen.x), narrow.maxWidth);
  }
  // An explicit break makes a line of its own even when it would fit.
  EXPECT_GE(size("a\nb").y, one.y * 2 - 2);
}

TEST_F(TextRasterTest, ShortLinesFollowTheAlignment) {
  TextLayout left;
  left.alignX = 0.0f;
  TextLayout right;
  right.alignX = 1.0f;
  const TextBlock l = lay("a much longer first line\nend", left);
  const TextBlock r = lay("a much longer first line\nend", right);
  ASSERT_EQ(l.glyphs.size(), r.glyphs.size());
  // Spaces and breaks place no glyph, so the third glyph from the end is the "e" of "end", the
  // start of the last line.
  const PlacedGlyph& lastLineStartL = l.glyphs[l.glyphs.size() - 3];
  const PlacedGlyph& lastLineStartR = r.glyphs[r.glyphs.size() - 3];
  EXPECT_LT(lastLineStartL.pen.x, l.size.x / 8);
  EXPECT_GT(lastLineStartR.pen.x, r.size.x / 2);
  EXPECT_GT(lastLineStartL.pen.y, l.glyphs[0].pen.y);
}

TEST_F(TextRasterTest, AnOutlineIsLaidUnderTheGlyphsAndPadsTheBlock) {
  TextLayout outlined;
  outlined.outline = 2.5f;  // rounds up to whole pixels
  outlined.outlineColor = glm::vec4(1, 0, 0, 1);
  const TextBlock plain = lay("x3");
  const TextBlock b = lay("x3", outlined);
  // 2.5 becomes 3, and 3 pixels on both sides add 6 to the width and to the height.
  EXPECT_EQ(b.size, plain.size + glm::ivec2(6));
  ASSERT_EQ(b.glyphs.size(), 4u);
  EXPECT_EQ(b.outlineGlyphs, 2u);
  // The rings come first in the list and the fills follow in the same order, so with two letters
  // the fill of ring i is at i + 2. The fills are also shifted by the padding of 3 against the
  // plain layout.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(b.glyphs[i].key.outline, 3);
    EXPECT_EQ(b.glyphs[i].colour, outlined.outlineColor);
    EXPECT_EQ(b.glyphs[i].pen, b.glyphs[i + 2].pen);  // the ring sits on its glyph
    EXPECT_EQ(b.glyphs[i + 2].key.outline, 0);
    EXPECT_EQ(b.glyphs[i + 2].pen, plain.glyphs[i].pen + glm::ivec2(3));
  }
}

}  // namespace
}  // namespace pounce

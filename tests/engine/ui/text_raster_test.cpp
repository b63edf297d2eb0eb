// Text drawn by SDL2_ttf into plain images, with no window and no GL.
#include "engine/ui/text_raster.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

const TextStyle kWhite{false, glm::vec4(1.0f), 40.0f};

struct Coverage {
  int inked = 0;    // pixels with some alpha
  int reddish = 0;  // inked pixels that are clearly red
  int leftmost = 1 << 30;
};

Coverage inspect(const RgbaImage& img, int x0 = 0, int x1 = -1, int y0 = 0, int y1 = -1) {
  if (x1 < 0) {
    x1 = img.width;
  }
  if (y1 < 0) {
    y1 = img.height;
  }
  Coverage c;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
      if (p[3] < 128) {
        continue;
      }
      ++c.inked;
      c.leftmost = std::min(c.leftmost, x);
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
        ++c.reddish;
      }
    }
  }
  return c;
}

struct TextRasterTest : ::testing::Test {
  TextRasterizer raster;
  void SetUp() override {
    ASSERT_TRUE(raster.ready()) << "no font: is fonts-dejavu-core installed?";
  }
  RgbaImage draw(const std::string& text, TextLayout layout = {}) {
    return raster.render(parseRichText(text, kWhite), layout);
  }
};

TEST_F(TextRasterTest, FontconfigFindsDejaVu) {
  EXPECT_NE(findFontFile("DejaVu Sans").find("DejaVuSans"), std::string::npos);
  EXPECT_NE(findFontFile("DejaVu Sans:style=Bold").find("Bold"), std::string::npos);
}

TEST_F(TextRasterTest, DrawsAntialiasedGlyphs) {
  const RgbaImage img = draw("Hello 123");
  ASSERT_FALSE(img.empty());
  EXPECT_EQ(img.pixels.size(), static_cast<std::size_t>(img.width * img.height * 4));
  EXPECT_GT(inspect(img).inked, 200);
  int partial = 0;  // edge pixels between clear and solid
  for (std::size_t i = 3; i < img.pixels.size(); i += 4) {
    partial += img.pixels[i] > 20 && img.pixels[i] < 235;
  }
  EXPECT_GT(partial, 50);
  EXPECT_EQ(raster.measure(parseRichText("Hello 123", kWhite), {}),
            glm::ivec2(img.width, img.height));
  EXPECT_TRUE(draw("").empty());
}

TEST_F(TextRasterTest, RichTextChangesColourWeightAndSize) {
  const Coverage plain = inspect(draw("cash"));
  EXPECT_EQ(plain.reddish, 0);
  EXPECT_GT(inspect(draw("<color=red>cash</color>")).reddish, plain.inked / 2);
  EXPECT_GT(draw("<b>cash</b>").width, draw("cash").width);
  const RgbaImage big = draw("<size=80>cash</size>");
  EXPECT_GT(big.height, draw("cash").height * 3 / 2);
  // The canvas scale multiplies sizes.
  TextLayout half;
  half.scale = 0.5f;
  EXPECT_NEAR(draw("cash", half).width, draw("cash").width / 2, 3);
}

TEST_F(TextRasterTest, LongTextWrapsAtSpacesWithinTheWidth) {
  const std::string line = "Catch the mouse before it gets away";
  const RgbaImage one = draw(line);
  TextLayout narrow;
  narrow.maxWidth = static_cast<float>(one.width) / 2.5f;
  const RgbaImage wrapped = draw(line, narrow);
  EXPECT_LE(static_cast<float>(wrapped.width), narrow.maxWidth);
  EXPECT_GE(wrapped.height, one.height * 3);
  // An explicit break makes a line of its own even when it would fit.
  EXPECT_GE(draw("a\nb").height, one.height * 2 - 2);
}

TEST_F(TextRasterTest, ShortLinesFollowTheAlignment) {
  TextLayout left;
  left.alignX = 0.0f;
  TextLayout right;
  right.alignX = 1.0f;
  const RgbaImage l = draw("a much longer first line\nend", left);
  const RgbaImage r = draw("a much longer first line\nend", right);
  const int half = l.height / 2;
  EXPECT_LT(inspect(l, 0, -1, half).leftmost, l.width / 4);
  EXPECT_GT(inspect(r, 0, -1, half).leftmost, r.width / 2);
}

TEST_F(TextRasterTest, AnOutlineFramesTheGlyphs) {
  TextLayout outlined;
  outlined.outline = 3.0f;
  outlined.outlineColor = glm::vec4(1, 0, 0, 1);
  const RgbaImage plain = draw("x3");
  const RgbaImage img = draw("x3", outlined);
  EXPECT_EQ(img.width, plain.width + 6);
  EXPECT_GT(inspect(img).reddish, 50);
}

}  // namespace
}  // namespace pounce

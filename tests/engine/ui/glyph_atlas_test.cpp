// The glyph atlas's packing, growth and emptying, with square glyphs of known sizes.
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/font_face.h"

#include <gtest/gtest.h>

#include <vector>

namespace pounce {
namespace {

// A glyph `pixels` wide and tall, its coverage the index (so each one can be told apart).
GlyphBitmap square(const GlyphKey& key) {
  GlyphBitmap b;
  if (key.pixels == 0) {
    return b;  // blank, like a space
  }
  b.width = b.height = key.pixels;
  b.left = 1;
  b.top = key.pixels;
  b.coverage.assign(static_cast<std::size_t>(key.pixels) * key.pixels,
                    static_cast<std::uint8_t>(key.index));
  return b;
}

struct GlyphAtlasTest : ::testing::Test {
  std::vector<unsigned> rasterised;
  // 64 wide, 16 rows growing to 64, two pages: four glyphs of 20 pixels a page.
  GlyphAtlas atlas{[this](const GlyphKey& k) {
                     rasterised.push_back(k.index);
                     return square(k);
                   },
                   GlyphAtlas::Limits{64, 16, 64, 2}};

  static std::uint8_t at(const Texture2D& page, glm::ivec2 p) {
    return page.pixels()[static_cast<std::size_t>(p.y) * page.width() + p.x];
  }
};

TEST_F(GlyphAtlasTest, AGlyphIsRasterisedOnceAndItsImageLiesWhereItSays) {
  const GlyphKey key{7, 20, 0, false};
  const AtlasGlyph* g = atlas.find(key);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->size, glm::ivec2(20));
  EXPECT_EQ(g->bearing, glm::ivec2(1, 20));
  EXPECT_EQ(at(*g->page, g->corner), 7);
  EXPECT_EQ(at(*g->page, g->corner + glm::ivec2(19)), 7);
  EXPECT_EQ(at(*g->page, g->corner - glm::ivec2(1)), 0);  // a clear gap around it
  EXPECT_EQ(g->uv().min, glm::vec2(g->corner) / glm::vec2(g->page->width(), g->page->height()));
  // The page's white pixel, for plain shapes drawn in the same batch.
  ASSERT_TRUE(g->page->whiteUv().has_value());
  const glm::vec2 white = *g->page->whiteUv() * glm::vec2(g->page->width(), g->page->height());
  EXPECT_EQ(at(*g->page, glm::ivec2(white)), 255);

  const Texture2D* page = g->page;
  EXPECT_EQ(atlas.find(key)->page, page);
  EXPECT_EQ(rasterised, std::vector<unsigned>{7});
  // Blank and oversized glyphs draw nothing and are not rasterised again.
  EXPECT_EQ(atlas.find(GlyphKey{1, 0, 0, false}), nullptr);
  EXPECT_EQ(atlas.find(GlyphKey{2, 70, 0, false}), nullptr);
  EXPECT_EQ(atlas.find(GlyphKey{2, 70, 0, false}), nullptr);
  EXPECT_EQ(rasterised, (std::vector<unsigned>{7, 1, 2}));
}

TEST_F(GlyphAtlasTest, PagesGrowThenMultiplyThenTheLeastRecentlyDrawnIsEmptied) {
  auto find = [&](unsigned i) { return atlas.find(GlyphKey{i, 20, 0, false}); };
  for (unsigned i = 10; i < 14; ++i) {
    ASSERT_NE(find(i), nullptr);
  }
  EXPECT_EQ(atlas.pageCount(), 1u);
  EXPECT_EQ(find(10)->page->height(), 64);  // grown from 16 rows
  atlas.endFrame();
  for (unsigned i = 20; i < 24; ++i) {
    ASSERT_NE(find(i), nullptr);
  }
  EXPECT_EQ(atlas.pageCount(), 2u);
  EXPECT_NE(find(20)->page, find(10)->page);
  atlas.endFrame();
  const Texture2D* second = find(20)->page;  // drawn this frame: the first page is older

  rasterised.clear();
  const AtlasGlyph* late = find(30);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(atlas.pageCount(), 2u);
  EXPECT_NE(late->page, second);
  EXPECT_EQ(at(*late->page, late->corner), 30);
  // The second page's glyphs stayed; those of the emptied page are drawn again when asked for.
  EXPECT_EQ(find(23)->page, second);
  const AtlasGlyph* again = find(11);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(at(*again->page, again->corner), 11);
  EXPECT_EQ(rasterised, (std::vector<unsigned>{30, 11}));
}

}  // namespace
}  // namespace pounce

/*
 * Packs glyph images into shared texture pages and remembers where each one went, keyed by its
 * packed key. A lookup that misses rasterises the glyph, then tries the shelves of the existing
 * pages, a new page, and finally the page least recently used, emptied for reuse. Blank results
 * are remembered too, so they are not rasterised again. Each hit stamps its page with the current
 * frame number, and reuse is decided by that stamp, so the counter has to be advanced once a
 * frame.
 */
#include "engine/ui/glyph_atlas.h"

#include "engine/core/log.h"
#include "engine/ui/font_face.h"

#include <fmt/format.h>

#include <algorithm>

namespace pounce {

namespace {

constexpr int kGap = 1;  // clear pixels around each glyph, so a stretched quad never samples a
                         // neighbour

}  // namespace

// Worked out from the page's present size, because a page can grow: pixel row 64 is 0.5 of a page
// 128 high but 0.25 once it is 256 high. Fractions kept from before a growth would point at the
// wrong rows.
PixelRect AtlasGlyph::uv() const {
  const glm::vec2 pageSize(page->width(), page->height());
  return PixelRect{glm::vec2(corner) / pageSize, glm::vec2(corner + size) / pageSize};
}

GlyphAtlas::GlyphAtlas(Rasterise rasterise, Limits limits)
    : rasterise_(std::move(rasterise)), limits_(limits) {
  // The floor of 8 leaves room for the white square's 5 by 5 slot. maxPageHeight is settled before
  // firstPageHeight because std::clamp needs its lower bound not to exceed its upper one.
  limits_.pageWidth = std::max(limits_.pageWidth, 8);
  limits_.maxPageHeight = std::max(limits_.maxPageHeight, 8);
  limits_.firstPageHeight = std::clamp(limits_.firstPageHeight, 8, limits_.maxPageHeight);
  limits_.maxPages = std::max(limits_.maxPages, 1);
}

const AtlasGlyph* GlyphAtlas::find(const GlyphKey& key) {
  auto it = glyphs_.find(key.packed());
  if (it == glyphs_.end()) {
    Entry entry;
    const GlyphBitmap bitmap = rasterise_(key);
    entry.blank = bitmap.coverage.empty();
    if (!entry.blank && !place(bitmap, entry)) {
      log::warning(fmt::format(
          "ui: a glyph of {}x{} pixels (font size {}) is larger than a page of the glyph atlas "
          "({}x{}); it is not drawn",
          bitmap.width, bitmap.height, key.pixels, limits_.pageWidth, limits_.maxPageHeight));
      entry.blank = true;  // asked again every frame, it is not tried again
    }
    // Inserted only after place(), which may erase other entries from the map while emptying a
    // page.
    it = glyphs_.emplace(key.packed(), entry).first;
  }
  if (it->second.blank) {
    return nullptr;
  }
  pages_[it->second.page].lastUsed = frame_;
  return &it->second.glyph;
}

bool GlyphAtlas::place(const GlyphBitmap& bitmap, Entry& entry) {
  // The slot includes the gap on both sides, so a 10x12 glyph takes 12x14 pixels.
  const glm::ivec2 slot(bitmap.width + 2 * kGap, bitmap.height + 2 * kGap);
  if (slot.x > limits_.pageWidth || slot.y > limits_.maxPageHeight) {
    return false;
  }
  glm::ivec2 corner(0);
  std::size_t page = 0;
  while (page < pages_.size() && !placeOnPage(page, slot, corner)) {
    ++page;
  }
  if (page == pages_.size()) {
    if (pages_.size() < static_cast<std::size_t>(limits_.maxPages)) {
      Page fresh;
      fresh.texture = Texture2D::fromCoverage(
          limits_.pageWidth, limits_.firstPageHeight,
          std::vector<std::uint8_t>(
              static_cast<std::size_t>(limits_.pageWidth) * limits_.firstPageHeight, 0));
      start(fresh);
      pages_.push_back(std::move(fresh));
    } else {
      page = leastRecentPage();
      empty(page);
    }
    // The first test allows a slot as tall as the page, but the white square's shelf already takes
    // 5 rows: on a page limited to 1024, a slot over 1019 high fails here.
    if (!placeOnPage(page, slot, corner)) {
      return false;
    }
  }
  Page& p = pages_[page];
  p.texture->write(corner.x + kGap, corner.y + kGap, bitmap.width, bitmap.height,
                   bitmap.coverage.data());
  entry.page = page;
  // The texture is held through a shared_ptr, so this pointer stays good when pages_ reallocates.
  entry.glyph.page = p.texture.get();
  entry.glyph.corner = corner + glm::ivec2(kGap);
  entry.glyph.size = glm::ivec2(bitmap.width, bitmap.height);
  entry.glyph.bearing = glm::ivec2(bitmap.left, bitmap.top);
  return true;
}

// Shelves: rows of glyphs of about one height, filled left to right; a glyph goes on the first
// shelf it fits that is not much taller than it, else on a new shelf below the others.
bool GlyphAtlas::placeOnPage(std::size_t index, glm::ivec2 size, glm::ivec2& corner) {
  Page& page = pages_[index];
  for (Shelf& s : page.shelves) {
    // The upper limit stops low glyphs from wasting tall shelves. A slot 20 high accepts shelves
    // from 20 to 20 + 5 + 2 = 27 high.
    if (s.height >= size.y && s.height <= size.y + size.y / 4 + 2 &&
        s.x + size.x <= limits_.pageWidth) {
      corner = {s.x, s.y};
      s.x += size.x;
      return true;
    }
  }
  while (page.used + size.y > page.texture->height()) {
    if (!grow(page)) {
      return false;
    }
  }
  page.shelves.push_back(Shelf{page.used, size.y, size.x});
  corner = {0, page.used};
  page.used += size.y;
  return true;
}

bool GlyphAtlas::grow(Page& page) {
  const int height = page.texture->height();
  if (height >= limits_.maxPageHeight) {
    return false;
  }
  // Doubles up to the limit, for example 128, 256, 512, 1024. The width stays the same, so old
  // rows keep their offsets in the pixel array and the corners already handed out remain correct.
  const int taller = std::min(height * 2, limits_.maxPageHeight);
  std::vector<std::uint8_t> pixels = page.texture->pixels();
  pixels.resize(static_cast<std::size_t>(limits_.pageWidth) * taller, 0);
  return page.texture->replace(limits_.pageWidth, taller, std::move(pixels));
}

void GlyphAtlas::empty(std::size_t index) {
  Page& page = pages_[index];
  // Blank entries stay: they occupy no page, and their page index is just the default 0.
  std::erase_if(glyphs_,
                [index](const auto& e) { return !e.second.blank && e.second.page == index; });
  // A new image, not a write: draws gathered from the old glyphs go out before it is sent.
  page.texture->replace(page.texture->width(), page.texture->height(),
                        std::vector<std::uint8_t>(page.texture->pixels().size(), 0));
  start(page);
}

// Every page begins with a small white square, which the painter draws plain shapes from.
void GlyphAtlas::start(Page& page) {
  constexpr int kWhite = 3;
  const std::vector<std::uint8_t> white(kWhite * kWhite, 255);
  page.texture->write(kGap, kGap, kWhite, kWhite, white.data());
  page.texture->setWhitePixel(glm::ivec2(kGap + kWhite / 2));
  // The square and its gaps form the first shelf, 5 rows high with its first 5 columns taken, so
  // later glyphs cannot overwrite it. Slots 3 to 5 high can still share that shelf.
  page.shelves.assign(1, Shelf{0, kWhite + 2 * kGap, kWhite + 2 * kGap});
  page.used = kWhite + 2 * kGap;
}

std::size_t GlyphAtlas::leastRecentPage() const {
  // Pages last used in the same frame tie, and min_element then picks the lowest index. The list
  // is not empty here, since maxPages is at least 1.
  const auto oldest =
      std::min_element(pages_.begin(), pages_.end(),
                       [](const Page& a, const Page& b) { return a.lastUsed < b.lastUsed; });
  return static_cast<std::size_t>(oldest - pages_.begin());
}

}  // namespace pounce

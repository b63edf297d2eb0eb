// GlyphAtlas: glyph images packed side by side into a few shared pages of coverage (drawn
// white with that alpha), so the painter draws a whole canvas of text from one or two textures.
// A glyph is rasterised the first time it is asked for. Pages grow taller when full, then more
// are added up to a limit; past that the page drawn from least recently is emptied and what is
// still drawn is rasterised again as it is asked for.
#pragma once

#include "engine/render/pixel_rect.h"
#include "engine/render/texture2d.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pounce {

struct GlyphBitmap;

/// Which face, size and outline a glyph is drawn in, and its index in the face.
struct GlyphKey {
  unsigned index = 0;
  std::uint16_t pixels = 0;
  std::uint8_t outline = 0;
  bool bold = false;
  [[nodiscard]] std::uint64_t packed() const noexcept {
    return std::uint64_t{index} | std::uint64_t{pixels} << 32 | std::uint64_t{outline} << 48 |
           std::uint64_t{bold} << 56;
  }
};

/// Where a glyph's image lies in the atlas and how it sits on the pen.
struct AtlasGlyph {
  const Texture2D* page = nullptr;
  glm::ivec2 corner{0};  ///< the image's top-left in the page, pixels
  glm::ivec2 size{0};
  glm::ivec2 bearing{0};  ///< from the pen on the baseline to the image's top-left (up positive)
  /// The image as a fraction of the page, for drawTextureRegion.
  [[nodiscard]] PixelRect uv() const;
};

class GlyphAtlas {
 public:
  struct Limits {
    int pageWidth = 1024;
    int firstPageHeight = 128;
    int maxPageHeight = 1024;
    int maxPages = 4;
  };
  using Rasterise = std::function<GlyphBitmap(const GlyphKey&)>;

  explicit GlyphAtlas(Rasterise rasterise) : GlyphAtlas(std::move(rasterise), Limits{}) {}
  GlyphAtlas(Rasterise rasterise, Limits limits);

  /// The glyph, rasterised now if it is not in the atlas; nullptr for a blank glyph (a space)
  /// or one larger than a page (logged once). Valid until the next find().
  [[nodiscard]] const AtlasGlyph* find(const GlyphKey& key);
  /// Starts the next frame (pages remember the last frame they were drawn from).
  void endFrame() noexcept { ++frame_; }

  [[nodiscard]] std::size_t pageCount() const noexcept { return pages_.size(); }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };
  struct Page {
    std::shared_ptr<Texture2D> texture;
    std::vector<Shelf> shelves;
    int used = 0;  // rows taken by shelves
    std::uint64_t lastUsed = 0;
  };
  struct Entry {
    AtlasGlyph glyph;
    std::size_t page = 0;
    bool blank = false;
  };

  bool place(const GlyphBitmap& bitmap, Entry& entry);
  bool placeOnPage(std::size_t page, glm::ivec2 size, glm::ivec2& corner);
  bool grow(Page& page);
  void empty(std::size_t page);
  static void start(Page& page);
  std::size_t leastRecentPage() const;

  Rasterise rasterise_;
  Limits limits_;
  std::vector<Page> pages_;
  std::unordered_map<std::uint64_t, Entry> glyphs_;
  std::uint64_t frame_ = 0;
};

}  // namespace pounce

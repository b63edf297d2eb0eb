// FontFace: one font file opened with FreeType and shaped with HarfBuzz (the font's own default
// positioning rules), set to the pixel size asked for, and the glyphs it rasterises one at a
// time for the glyph atlas. Light hinting, antialiased, as the interface has always drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;  // NOLINT: FreeType's own names
typedef struct FT_FaceRec_* FT_Face;        // NOLINT
typedef struct FT_StrokerRec_* FT_Stroker;  // NOLINT
typedef struct hb_font_t hb_font_t;         // NOLINT: HarfBuzz's own names
typedef struct hb_buffer_t hb_buffer_t;     // NOLINT

namespace pounce {

/// A glyph as shaping placed it: advances and offsets in 1/64 pixel.
struct ShapedGlyph {
  unsigned index = 0;
  std::int32_t advance = 0;
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
};

/// A glyph's coverage, rows from the top; `left` and `top` place it from the pen on the baseline
/// (`top` pixels above it).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> coverage;
};

/// The columns a glyph's image covers, from the pen: [left, left + width).
struct InkSpan {
  int left = 0;
  int width = 0;
};

class FontFace {
 public:
  /// Null, with `error` set, when the file does not open as a font. `embolden`: draw it heavier
  /// (when there is no bold file).
  static std::unique_ptr<FontFace> open(FT_Library library, const std::string& path, bool embolden,
                                        std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  /// Sets the size (pixels per em, 1 to 1024) for what follows.
  void setSize(int pixels);
  [[nodiscard]] int ascent() const noexcept { return ascent_; }
  [[nodiscard]] int lineSkip() const noexcept { return lineSkip_; }

  /// The glyphs of `utf8` left to right (replaces `out`).
  void shape(std::string_view utf8, std::vector<ShapedGlyph>& out);
  /// The columns the glyph fills at the current size, without drawing it.
  [[nodiscard]] InkSpan inkSpan(unsigned index);
  /// The glyph filled (outline 0), or grown by `outline` pixels all round: the stroke and the
  /// fill together, so that what lies under the fill is one shape. Empty for a blank glyph.
  [[nodiscard]] GlyphBitmap rasterise(unsigned index, int outline);

 private:
  FontFace() = default;

  FT_Face face_ = nullptr;
  FT_Stroker stroker_ = nullptr;
  hb_font_t* hb_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  bool embolden_ = false;
  int pixels_ = 0;
  int ascent_ = 0;
  int lineSkip_ = 0;
};

}  // namespace pounce

// TextRasterizer: lays rich-text runs out in lines of glyphs (shaped by the font's default rules,
// without kerning; wrapped at spaces; aligned) and rasterises single glyphs for the glyph atlas.
// The font is DejaVu Sans, regular and bold, found by fontconfig once per process; each file is
// opened once and set to the size asked for. Works without a window or a GL context.
#pragma once

#include "engine/ui/font_face.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/rich_text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pounce {

struct TextLayout {
  float scale = 1.0f;     ///< pixels per reference unit (run sizes are in reference units)
  float maxWidth = 0.0f;  ///< pixels; 0: no wrapping
  float alignX = 0.5f;    ///< 0 left, 0.5 centred, 1 right, for lines shorter than the widest
  float lineSpacing = 1.0f;
  float outline = 0.0f;  ///< pixels around each glyph, drawn in outlineColor under the text
  glm::vec4 outlineColor{0.0f};
};

/// A glyph of a laid-out text: its pen on the baseline, in pixels from the block's top-left
/// (y down), and its colour.
struct PlacedGlyph {
  GlyphKey key;
  glm::ivec2 pen{0};
  glm::vec4 colour{1.0f};
};

/// A laid-out text: its size in pixels (outline included) and its glyphs, those of the outline
/// first (they are drawn under the fill).
struct TextBlock {
  glm::ivec2 size{0};
  std::vector<PlacedGlyph> glyphs;
  std::size_t outlineGlyphs = 0;  ///< how many of `glyphs` are the outline's
};

class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  /// Fonts were found and opened; when false every block is empty (logged once).
  [[nodiscard]] bool ready() const noexcept { return ready_; }
  /// The text in lines of glyphs; an empty block for empty text.
  [[nodiscard]] TextBlock layOut(const std::vector<TextRun>& runs, const TextLayout& layout);
  /// The size in pixels of layOut()'s block.
  [[nodiscard]] glm::ivec2 measure(const std::vector<TextRun>& runs, const TextLayout& layout);
  /// A glyph of a block, for the atlas.
  [[nodiscard]] GlyphBitmap rasterise(const GlyphKey& key);

 private:
  struct Piece {
    std::string text;
    TextStyle style;
    std::vector<ShapedGlyph> glyphs;
    int width = 0;  // pixels, from the leftmost ink or pen to the rightmost
    int inset = 0;  // from the piece's left edge to the pen, for ink left of the first pen
    bool space = false;
    bool newline = false;
  };
  struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    int height = 0;
  };
  FontFace* face(bool bold, int pixels);
  void shape(Piece& piece, float scale);
  InkSpan inkSpan(FontFace& face, const GlyphKey& key);
  std::vector<Line> lineUp(const std::vector<TextRun>& runs, const TextLayout& layout);

  struct Slot {
    std::unique_ptr<FontFace> face;
    bool failed = false;
  };

  bool ready_ = false;
  FT_Library library_ = nullptr;
  std::string regularPath_;
  std::string boldPath_;
  Slot regular_;
  Slot bold_;  // the bold file, or the regular one emboldened when there is none
  std::unordered_map<std::uint64_t, InkSpan> inkSpans_;  // by GlyphKey::packed()
};

/// The font file for `pattern` ("DejaVu Sans:style=Bold"), as fontconfig picks it on the
/// desktop; empty when none. Safe on any thread.
[[nodiscard]] std::string findFontFile(const std::string& pattern);
/// Looks the interface's fonts up ahead of the first rasteriser, e.g. on a worker while the
/// window opens: fontconfig's first call reads its whole configuration.
void prepareFonts();

}  // namespace pounce

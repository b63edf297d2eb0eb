#include "engine/ui/text_raster.h"

#include "engine/core/log.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <utility>

namespace pounce {

namespace {

constexpr const char* kRegularPattern = "DejaVu Sans";
constexpr const char* kBoldPattern = "DejaVu Sans:style=Bold";

}  // namespace

void prepareFonts() {
  (void)findFontFile(kRegularPattern);
  (void)findFontFile(kBoldPattern);
}

TextRasterizer::TextRasterizer() {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    log::error("ui: FreeType did not start; text is not drawn");
    return;
  }
  regularPath_ = findFontFile(kRegularPattern);
  boldPath_ = findFontFile(kBoldPattern);
  if (regularPath_.empty()) {
    log::error(
        "ui: no font found for \"DejaVu Sans\" (install fonts-dejavu-core); text is not drawn");
    return;
  }
  ready_ = face(false, 16) != nullptr;
}

TextRasterizer::~TextRasterizer() {
  // FT_Done_FreeType also destroys the faces still open in the library, and members are destroyed
  // only after this body, so the faces must be released here first.
  regular_.face.reset();
  bold_.face.reset();
  if (library_) {
    FT_Done_FreeType(library_);
  }
}

// One open face per font file, set to the size asked for: opening the file again for every
// size costs more than FreeType's switch of size.
FontFace* TextRasterizer::face(bool bold, int pixels) {
  Slot& slot = bold ? bold_ : regular_;
  if (!slot.face) {
    if (slot.failed || !library_) {
      return nullptr;
    }
    const bool ownBold = bold && !boldPath_.empty();
    const std::string& path = ownBold ? boldPath_ : regularPath_;
    std::string error;
    slot.face = FontFace::open(library_, path, bold && !ownBold, error);
    if (!slot.face) {
      // Remembering the failure keeps later calls from reopening the file and logging again.
      slot.failed = true;
      log::error(
          fmt::format("ui: [{}] the font did not open ({}); text in it is not drawn", path, error));
      return nullptr;
    }
  }
  slot.face->setSize(pixels);
  return slot.face.get();
}

namespace {

constexpr int kMaxOutline = 100;  // pixels; wider rings are drawn this wide

int pixelSize(const TextStyle& s, float scale) {
  // The limits keep the size within the 16 bits a GlyphKey gets: an infinite size becomes 1024 and
  // zero becomes 1. NaN passes through the clamp and is turned into 1 below.
  const float px = std::clamp(s.size * scale, 1.0f, 1024.0f);
  return std::isfinite(px) ? static_cast<int>(std::lround(px)) : 1;
}

int outlinePixels(const TextLayout& layout) {
  if (!(layout.outline > 0.0f)) {
    return 0;
  }
  // The cap is applied before the cast, so a huge width cannot overflow the int, and the result
  // fits the key's 8-bit outline. Rounding up gives even 0.2 a full pixel.
  return static_cast<int>(std::ceil(std::min(layout.outline, static_cast<float>(kMaxOutline))));
}

// Words, runs of spaces and line breaks, each keeping its run's style.
template <class Piece>
void splitRun(const TextRun& run, std::vector<Piece>& out) {
  // "a  b\n" becomes "a", two spaces as one piece, "b" and a break. Each newline is its own piece,
  // so blank lines survive.
  const std::string& t = run.text;
  std::size_t i = 0;
  while (i < t.size()) {
    Piece p;
    p.style = run.style;
    if (t[i] == '\n') {
      p.newline = true;
      ++i;
    } else {
      const bool space = t[i] == ' ';
      std::size_t j = i;
      while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) {
        ++j;
      }
      p.text = t.substr(i, j - i);
      p.space = space;
      i = j;
    }
    out.push_back(std::move(p));
  }
}

}  // namespace

// A word's glyphs and its width: from the leftmost of its first pen and its ink to the
// rightmost of its last pen and its ink, so that no ink falls outside the measured text.
void TextRasterizer::shape(Piece& piece, float scale) {
  const int pixels = pixelSize(piece.style, scale);
  FontFace* f = face(piece.style.bold, pixels);
  if (!f) {
    // Without a face the piece keeps no glyphs and zero width, and layout carries on.
    return;
  }
  f->shape(piece.text, piece.glyphs);
  std::int32_t pen = 0;
  int minX = 0;
  int maxX = 0;
  for (const ShapedGlyph& g : piece.glyphs) {
    const InkSpan ink =
        inkSpan(*f, GlyphKey{g.index, static_cast<std::uint16_t>(pixels), 0, piece.style.bold});
    if (ink.width > 0) {
      // Pen and offsets are in 1/64 pixel; the shift rounds down to whole pixels just as layOut
      // does when placing, so measured and drawn ink agree.
      const int x = ((pen + g.offsetX) >> 6) + ink.left;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x + ink.width);
    }
    pen += g.advance;
  }
  maxX = std::max(maxX, pen >> 6);
  // With ink starting at -2 and the last pen at 30, the width is 32 and the inset 2; layOut adds
  // the inset to put that ink on the piece's left edge.
  piece.width = maxX - minX;
  piece.inset = -minX;
}

// Counters change their text every frame; their digits' extents are looked up once.
InkSpan TextRasterizer::inkSpan(FontFace& face, const GlyphKey& key) {
  // The lookup passes on only the glyph index, so the face must already be at the key's size;
  // shape ensures that by calling face() first.
  auto [it, added] = inkSpans_.try_emplace(key.packed());
  if (added) {
    it->second = face.inkSpan(key.index);
  }
  return it->second;
}

std::vector<TextRasterizer::Line> TextRasterizer::lineUp(const std::vector<TextRun>& runs,
                                                         const TextLayout& layout) {
  std::vector<Piece> pieces;
  for (const TextRun& r : runs) {
    splitRun(r, pieces);
  }
  // The outline takes room on both sides, so the wrapping limit shrinks by twice its width.
  const int pad = outlinePixels(layout) * 2;
  const float maxWidth = layout.maxWidth > 0.0f ? layout.maxWidth - static_cast<float>(pad) : 0.0f;

  std::vector<Line> lines(1);
  auto finish = [&](Line& l) {
    // Trailing spaces are dropped so that they neither widen the block nor shift an aligned line.
    while (!l.pieces.empty() && l.pieces.back().space) {
      l.width -= l.pieces.back().width;
      l.pieces.pop_back();
    }
  };
  TextStyle lastStyle = runs.empty() ? TextStyle{} : runs.front().style;
  bool wrapped = false;  // the current line began at a wrap: it drops its leading spaces
  for (Piece& p : pieces) {
    lastStyle = p.style;
    if (p.newline) {
      finish(lines.back());
      lines.back().pieces.push_back(p);  // keeps the break's height on an empty line
      lines.emplace_back();
      wrapped = false;
      continue;
    }
    if (p.space && wrapped) {
      continue;
    }
    shape(p, layout.scale);
    // Only a word can start a new line, and only if the line already has width, so a word wider
    // than the limit stays whole. With a limit of 100, a line of 70 and a word of 40 wrap.
    if (!p.space && maxWidth > 0.0f && lines.back().width > 0 &&
        static_cast<float>(lines.back().width + p.width) > maxWidth) {
      finish(lines.back());
      lines.emplace_back();
    }
    wrapped = false;
    lines.back().width += p.width;
    lines.back().pieces.push_back(std::move(p));
  }
  finish(lines.back());
  // Heights: the tallest font on the line, or the last style's for an empty line.
  for (Line& l : lines) {
    int ascent = 0;
    int skip = 0;
    auto measureStyle = [&](const TextStyle& s) {
      if (FontFace* f = face(s.bold, pixelSize(s, layout.scale))) {
        ascent = std::max(ascent, f->ascent());
        skip = std::max(skip, f->lineSkip());
      }
    };
    for (const Piece& p : l.pieces) {
      measureStyle(p.style);
    }
    if (l.pieces.empty()) {
      measureStyle(lastStyle);
    }
    l.ascent = ascent;
    l.height = static_cast<int>(std::lround(static_cast<float>(skip) * layout.lineSpacing));
  }
  return lines;
}

TextBlock TextRasterizer::layOut(const std::vector<TextRun>& runs, const TextLayout& layout) {
  TextBlock block;
  if (!ready_ || runs.empty()) {
    return block;
  }
  const int outline = outlinePixels(layout);
  const std::vector<Line> lines = lineUp(runs, layout);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    block.size.x = std::max(block.size.x, lines[i].width + 2 * outline);
    // The last line is as tall as its glyphs' line height, whatever the spacing.
    block.size.y +=
        i + 1 < lines.size() ? lines[i].height : std::max(lines[i].height, lines[i].ascent);
  }
  block.size.y += outline * 2;

  // The size includes the outline's width even when its colour is transparent, so fading the
  // outline does not move the text.
  const bool outlined = outline > 0 && layout.outlineColor.a > 0.0f;
  // Fill glyphs wait here so that they can follow all the outline glyphs in the block.
  std::vector<PlacedGlyph> fills;
  int top = outline;
  for (const Line& l : lines) {
    // The spare width is shared out by alignX: in a block of 200 with outline 5, a centred line of
    // 90 starts at 5 + 50 = 55.
    int x =
        outline + static_cast<int>(std::lround(
                      layout.alignX * static_cast<float>(block.size.x - 2 * outline - l.width)));
    const int baseline = top + l.ascent;
    for (const Piece& p : l.pieces) {
      const int px = pixelSize(p.style, layout.scale);
      std::int32_t pen = 0;  // 1/64 pixel from the piece's first pen
      for (const ShapedGlyph& g : p.glyphs) {
        if (!p.space) {
          PlacedGlyph placed;
          placed.key = GlyphKey{g.index, static_cast<std::uint16_t>(px), 0, p.style.bold};
          // Vertical offsets point up while the block's y points down, so they are subtracted;
          // adding 32 first rounds to the nearest pixel.
          placed.pen = glm::ivec2(x + p.inset + ((pen + g.offsetX) >> 6),
                                  baseline - ((g.offsetY + 32) >> 6));
          placed.colour = p.style.color;
          fills.push_back(placed);
          if (outlined) {
            placed.key.outline = static_cast<std::uint8_t>(outline);
            placed.colour = layout.outlineColor;
            block.glyphs.push_back(placed);
          }
        }
        pen += g.advance;
      }
      // Advancing by the measured width instead of the pen leaves room for ink that overhangs the
      // piece.
      x += p.width;
    }
    top += l.height;
  }
  block.outlineGlyphs = block.glyphs.size();
  block.glyphs.insert(block.glyphs.end(), fills.begin(), fills.end());
  return block;
}

glm::ivec2 TextRasterizer::measure(const std::vector<TextRun>& runs, const TextLayout& layout) {
  // This runs the whole layout and discards the glyphs, so it costs as much as layOut.
  return layOut(runs, layout).size;
}

GlyphBitmap TextRasterizer::rasterise(const GlyphKey& key) {
  // face() sets the key's pixel size before the glyph is drawn; if the font cannot be opened, the
  // bitmap is empty.
  FontFace* f = face(key.bold, key.pixels);
  return f ? f->rasterise(key.index, key.outline) : GlyphBitmap{};
}

}  // namespace pounce

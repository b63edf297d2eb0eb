/*
 * Turns text into positioned glyph indices and glyph indices into coverage bitmaps, both from one
 * sized font face. Opening builds the face, stroker, HarfBuzz font and buffer in that order, and a
 * failure part way leaves the destructor to free what exists. Shaping, measuring and drawing share
 * the face, its current size and the same load flags, so the size has to be set before any of
 * them. Loading a glyph overwrites the face's single glyph slot, so each call finishes with the
 * slot before another load.
 */
#include "engine/ui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>

namespace pounce {

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// FreeType's 26.6 fixed point rounded up to whole pixels: 64 gives 127 >> 6 = 1, and 65 gives 128
// >> 6 = 2.
int ceilToPixels(FT_Pos v) {
  return static_cast<int>((v + 63) >> 6);
}

// Copies the bitmap into tightly packed rows, so the result outlives the glyph slot. An empty
// bitmap, or one that is not 8-bit grey, comes back with no coverage, which callers take as blank.
GlyphBitmap fromFreeType(const FT_Bitmap& bitmap, int left, int top) {
  GlyphBitmap out;
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    return out;
  }
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = left;
  out.top = top;
  out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by pitch, not width, because FreeType may pad them.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::copy_n(row, out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return out;
}

// `a` grown to hold `b` as well, each pixel the larger coverage of the two.
GlyphBitmap unite(const GlyphBitmap& a, const GlyphBitmap& b) {
  if (b.coverage.empty()) return a;
  if (a.coverage.empty()) return b;
  GlyphBitmap out;
  // Tops count upwards from the baseline while rows run downwards, so the union takes the larger
  // top and the lower bottom. With a at top 10, height 12 (down to -2) and b at top 12, height 16
  // (down to -4), the result is 12 - (-4) = 16 rows, and a starts at row dy = 2.
  out.left = std::min(a.left, b.left);
  out.top = std::max(a.top, b.top);
  out.width = std::max(a.left + a.width, b.left + b.width) - out.left;
  out.height = out.top - std::min(a.top - a.height, b.top - b.height);
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (const GlyphBitmap* g : {&a, &b}) {
    const int dx = g->left - out.left;
    const int dy = out.top - g->top;
    for (int y = 0; y < g->height; ++y) {
      for (int x = 0; x < g->width; ++x) {
        std::uint8_t& d = out.coverage[static_cast<std::size_t>(y + dy) * out.width + x + dx];
        d = std::max(d, g->coverage[static_cast<std::size_t>(y) * g->width + x]);
      }
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(FT_Library library, const std::string& path, bool embolden,
                                         std::string& error) {
  std::unique_ptr<FontFace> f(new FontFace());
  f->embolden_ = embolden;
  if (const FT_Error e = FT_New_Face(library, path.c_str(), 0, &f->face_); e != 0) {
    // Kept null so that the destructor does not release a face that never opened.
    f->face_ = nullptr;
    error = FT_Error_String(e) ? FT_Error_String(e) : "FreeType error " + std::to_string(e);
    return nullptr;
  }
  if (!FT_IS_SCALABLE(f->face_)) {
    error = "not a scalable font";
    return nullptr;
  }
  if (FT_Stroker_New(library, &f->stroker_) != 0) {
    f->stroker_ = nullptr;
    error = "no memory for the outline stroker";
    return nullptr;
  }
  // The face needs a size before HarfBuzz wraps it, since the wrapper takes its scale from the
  // face. hb_ is still null here, so setSize skips its notification.
  f->setSize(16);
  f->hb_ = hb_ft_font_create_referenced(f->face_);
  // The same flags as the glyph loads below, so that advances are hinted the same way as the
  // images they space.
  hb_ft_font_set_load_flags(f->hb_, kLoadFlags);
  f->buffer_ = hb_buffer_create();
  return f;
}

// Each handle is checked because open() can give up with only some of them made. The FT_Library is
// not owned and must outlive the face.
FontFace::~FontFace() {
  if (buffer_) hb_buffer_destroy(buffer_);
  if (hb_) hb_font_destroy(hb_);  // drops its reference to the face
  if (stroker_) FT_Stroker_Done(stroker_);
  if (face_) FT_Done_Face(face_);
}

void FontFace::setSize(int pixels) {
  pixels = std::clamp(pixels, 1, 1024);
  // An unchanged size costs nothing, and a size FreeType refuses leaves the previous size and
  // metrics in force.
  if (pixels == pixels_ || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels)) != 0) {
    return;
  }
  pixels_ = pixels;
  const FT_Fixed scale = face_->size->metrics.y_scale;
  // Font units times the 16.16 scale give 26.6 pixels, which are then rounded up so that a line is
  // not cut short.
  ascent_ = ceilToPixels(FT_MulFix(face_->ascender, scale));
  lineSkip_ = ceilToPixels(FT_MulFix(face_->height, scale));
  // HarfBuzz keeps its own copy of the scale; without this call it would go on shaping at the old
  // size.
  if (hb_) hb_ft_font_changed(hb_);
}

void FontFace::shape(std::string_view utf8, std::vector<ShapedGlyph>& out) {
  out.clear();
  hb_buffer_clear_contents(buffer_);
  hb_buffer_add_utf8(buffer_, utf8.data(), static_cast<int>(utf8.size()), 0,
                     static_cast<int>(utf8.size()));
  // Left to right in no particular script: the font's default features only. DejaVu Sans kerns
  // only for the Latin script, so words keep the widths the interface was designed with.
  hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, HB_SCRIPT_UNKNOWN);
  hb_shape(hb_, buffer_, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // After hb_shape the codepoint field holds a glyph index in the face, no longer a Unicode
    // value.
    out.push_back(
        ShapedGlyph{info[i].codepoint, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset});
  }
}

// Floors the left edge and rounds the right one up, so partly covered columns count. For xMin =
// -10 and xMax = 130 (in 1/64 pixel) left is -1, the right edge is 3 and the width is 4. A load
// failure or a glyph without points gives a zero span.
InkSpan FontFace::inkSpan(unsigned index) {
  if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return {};
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return {};
  if (embolden_) FT_GlyphSlot_Embolden(slot);
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  const int left = static_cast<int>(box.xMin >> 6);
  return InkSpan{left, ceilToPixels(box.xMax) - left};
}

GlyphBitmap FontFace::rasterise(unsigned index, int outline) {
  if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return {};
  FT_GlyphSlot slot = face_->glyph;
  // The ring is stroked from a copy of the outline as loaded; the slot is then filled in place.
  FT_Glyph glyph = nullptr;
  // The copy has to be taken before FT_Render_Glyph, which turns the slot's outline into a bitmap.
  // If copying fails, the plain fill is returned.
  if (outline > 0 && FT_Get_Glyph(slot, &glyph) != 0) glyph = nullptr;
  if (embolden_) FT_GlyphSlot_Embolden(slot);
  GlyphBitmap fill;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
    fill = fromFreeType(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
  }
  if (!glyph) return fill;
  GlyphBitmap stroke;
  if (!fill.coverage.empty()) {
    // The stroker's radius is in 1/64 pixel: an outline of 2 is passed as 128.
    FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(outline) * 64, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // The final 1 in both calls lets them destroy the glyph they replace. On success the pointer
    // names the new glyph and on failure still the old one, so the single FT_Done_Glyph below is
    // right either way.
    if (FT_Glyph_Stroke(&glyph, stroker_, 1) == 0 &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
      const auto* b = reinterpret_cast<FT_BitmapGlyph>(glyph);
      stroke = fromFreeType(b->bitmap, b->left, b->top);
    }
  }
  FT_Done_Glyph(glyph);
  return unite(stroke, fill);
}

}  // namespace pounce

// TextRasterizer: lays rich-text runs out in lines and draws them into an RGBA image with
// SDL2_ttf (antialiased, light hinting). The font is DejaVu Sans, regular and bold, found by
// fontconfig once per process; each file is opened once and set to the size asked for. Works
// without a window or a GL context; the UiSystem uploads the images.
#pragma once

#include "engine/render/png_image.h"
#include "engine/ui/rich_text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace pounce {

struct TextLayout {
  float scale = 1.0f;     ///< pixels per reference unit (run sizes are in reference units)
  float maxWidth = 0.0f;  ///< pixels; 0: no wrapping
  float alignX = 0.5f;    ///< 0 left, 0.5 centred, 1 right, for lines shorter than the widest
  float lineSpacing = 1.0f;
  float outline = 0.0f;  ///< pixels around each glyph, drawn in outlineColor under the text
  glm::vec4 outlineColor{0.0f};
};

class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  /// Fonts were found and opened; when false every image is empty (logged once).
  [[nodiscard]] bool ready() const noexcept { return ready_; }
  /// The text drawn; an empty image for empty text.
  [[nodiscard]] RgbaImage render(const std::vector<TextRun>& runs, const TextLayout& layout);
  /// The size in pixels that render() would give, without drawing.
  [[nodiscard]] glm::ivec2 measure(const std::vector<TextRun>& runs, const TextLayout& layout);

 private:
  struct Piece {
    std::string text;
    TextStyle style;
    int width = 0;
    bool space = false;
    bool newline = false;
  };
  struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    int height = 0;
  };
  TTF_Font* font(bool bold, int pixels, int outline);
  std::vector<Line> lineUp(const std::vector<TextRun>& runs, const TextLayout& layout);

  struct Face {
    TTF_Font* font = nullptr;
    bool failed = false;
    int pixels = 0;
    int outline = 0;
    int style = 0;
  };

  bool ready_ = false;
  bool ttfStarted_ = false;
  std::string regularPath_;
  std::string boldPath_;
  Face regular_;
  Face bold_;  // unused without a bold file: the regular face is emboldened
};

/// The file fontconfig picks for `pattern` ("DejaVu Sans:style=Bold"); empty when none. Safe
/// on any thread.
[[nodiscard]] std::string findFontFile(const std::string& pattern);
/// Looks the interface's fonts up ahead of the first rasteriser, e.g. on a worker while the
/// window opens: fontconfig's first call reads its whole configuration.
void prepareFonts();

}  // namespace pounce

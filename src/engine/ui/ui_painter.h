// UiPainter: draws canvases through the renderer's 2D painter, in hierarchy order (a node's
// Image, then its Slider fill, then its Text, then its children), clipped to the canvas.
// Text is laid out by the TextRasterizer at the canvas's scale, kept per distinct look (text,
// size, colour, style, width) while it is drawn, and drawn a quad a glyph from the glyph atlas.
#pragma once

#include "engine/render/painter2d.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_raster.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace pounce {

class Canvas;
class Node;
class RectTransform;
class Text;

class UiPainter {
 public:
  UiPainter() : UiPainter(GlyphAtlas::Limits{}) {}
  explicit UiPainter(GlyphAtlas::Limits atlasLimits);

  void drawCanvas(const Canvas& canvas, Painter2D& painter);
  /// Ends a frame of drawing: forgets the layouts of text not drawn for a while.
  void endFrame();
  /// A label laid out as it would be drawn at `scale` pixels per unit; empty for empty text or
  /// when no font is available. Valid until the next call.
  [[nodiscard]] const TextBlock& textBlock(const Text& text, float wrapWidthUnits, float scale);
  [[nodiscard]] const GlyphAtlas& atlas() const noexcept { return atlas_; }

 private:
  void drawNode(const Node& node, Painter2D& painter, float canvasScale);
  void drawText(const Text& text, const RectTransform& rt, Painter2D& painter, float canvasScale);
  /// The block's first `count` glyphs with their top-left at `topLeft`, tinted.
  void drawGlyphs(const TextBlock& block, std::size_t count, glm::vec2 topLeft, float stretch,
                  const glm::vec4& tint, Painter2D& painter);

  struct Cached {
    TextBlock block;
    std::uint64_t lastUsed = 0;
  };
  TextRasterizer raster_;
  GlyphAtlas atlas_;
  std::unordered_map<std::string, Cached> cache_;
  std::uint64_t frame_ = 0;
};

}  // namespace pounce

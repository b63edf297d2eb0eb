// UiPainter: draws canvases through the renderer's 2D painter, in hierarchy order (a node's
// Image, then its Slider fill, then its Text, then its children), clipped to the canvas.
// Text is drawn by the TextRasterizer at the canvas's scale and kept as a texture per distinct
// look (text, size, colour, style, width); a texture unused for a few seconds is let go.
#pragma once

#include "engine/render/painter2d.h"
#include "engine/ui/text_raster.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace pounce {

class Canvas;
class Node;
class RectTransform;
class Text;

class UiPainter {
 public:
  void drawCanvas(const Canvas& canvas, Painter2D& painter);
  /// Ends a frame of drawing: forgets text textures not drawn for a while.
  void endFrame();
  /// The text texture for a label as it would be drawn at `scale` pixels per unit; nullptr for
  /// empty text or when no font is available.
  [[nodiscard]] std::shared_ptr<Texture2D> textTexture(const Text& text, float wrapWidthUnits,
                                                       float scale);
  [[nodiscard]] std::size_t cachedTextures() const noexcept { return cache_.size(); }

 private:
  void drawNode(const Node& node, Painter2D& painter, float canvasScale);
  void drawText(const Text& text, const RectTransform& rt, Painter2D& painter, float canvasScale);

  struct Cached {
    std::shared_ptr<Texture2D> texture;
    std::uint64_t lastUsed = 0;
  };
  TextRasterizer raster_;
  std::unordered_map<std::string, Cached> cache_;
  std::uint64_t frame_ = 0;
};

}  // namespace pounce

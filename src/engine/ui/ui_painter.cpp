/*
 * Walks a canvas's node tree and turns its components into painter calls, so that later nodes
 * cover earlier ones. Text takes a longer path: its look becomes a string key, the key finds or
 * makes a cached layout, and each glyph of that layout is looked up in the atlas and drawn. Layout
 * uses the canvas scale, while a node's own scale is applied only when drawing, so a pulsing label
 * keeps its layout. endFrame must follow the canvases of a frame, since it advances the counter
 * that ages the cache.
 */
#include "engine/ui/ui_painter.h"

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/exact_component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

#include <cmath>

namespace pounce {

namespace {

constexpr float kPressedShade = 0.8f;       // a held control darkens
constexpr std::uint64_t kKeepFrames = 300;  // text layouts survive this long unseen

template <class C>
const C* enabledComponent(const Node& n) {
  const C* c = exactComponent<C>(n);
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

// The atlas calls back into raster_ through this, so the painter must stay at one address. raster_
// is declared before atlas_ and so outlives it.
UiPainter::UiPainter(GlyphAtlas::Limits atlasLimits)
    : atlas_([this](const GlyphKey& key) { return raster_.rasterise(key); }, atlasLimits) {}

void UiPainter::drawCanvas(const Canvas& canvas, Painter2D& painter) {
  painter.pushClip(PixelRect{glm::vec2(0.0f), canvas.screenSize()});
  const Node& root = canvas.node();
  // Drawing starts at the children: an Image on the canvas node itself is not drawn.
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    drawNode(*root.child(i), painter, canvas.scaleFactor());
  }
  painter.popClip();
}

void UiPainter::endFrame() {
  ++frame_;
  // A layout last used in frame 10 is still kept at frame 310 and dropped at 311.
  std::erase_if(cache_, [this](const auto& e) { return e.second.lastUsed + kKeepFrames < frame_; });
  atlas_.endFrame();
}

void UiPainter::drawNode(const Node& node, Painter2D& painter, float canvasScale) {
  // Returning here skips the whole subtree, so a hidden parent hides its children. A node without
  // a RectTransform draws nothing itself, but its children are still visited.
  if (!node.alive() || !node.activeSelf()) {
    return;
  }
  if (const auto* rt = exactComponent<RectTransform>(node)) {
    const PixelRect r = rt->screenRect();
    const float unit = std::abs(node.lossyScale().x);  // pixels per unit here
    const auto* image = enabledComponent<Image>(node);
    if (image && image->color.a > 0.0f) {
      glm::vec4 colour = image->color;
      if (const auto* sel = node.getComponent<Selectable>(); sel && sel->isPressed()) {
        // Only the colour channels are darkened; alpha stays, so a pressed control is as opaque as
        // before.
        colour = glm::vec4(glm::vec3(colour) * kPressedShade, colour.a);
      }
      painter.fillRoundedRect(r, image->cornerRadius * unit, colour);
    }
    if (const auto* slider = enabledComponent<Slider>(node); slider && slider->fillColor.a > 0.0f) {
      const float pad = slider->fillPadding * unit;
      PixelRect fill{r.min + glm::vec2(pad), r.max - glm::vec2(pad)};
      // The fill grows from the padded left edge. In a rectangle 200 pixels wide with 10 of
      // padding, the inner width is 180, and a value of 0.5 fills 90. Padding that eats the whole
      // width is clamped to a width of zero.
      fill.max.x = fill.min.x + std::max(0.0f, fill.width()) * slider->normalizedValue();
      if (!fill.empty()) {
        // Taking the padding off keeps the fill's corners concentric with the Image's: a radius of
        // 12 pixels with 4 of padding gives 8. Half the fill's height caps it below.
        const float radius = image ? std::max(0.0f, image->cornerRadius * unit - pad) : 0.0f;
        painter.fillRoundedRect(fill, std::min(radius, 0.5f * fill.height()), slider->fillColor);
      }
    }
    if (const auto* text = enabledComponent<Text>(node); text && !text->text.empty()) {
      drawText(*text, *rt, painter, canvasScale);
    }
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    drawNode(*node.child(i), painter, canvasScale);
  }
}

const TextBlock& UiPainter::textBlock(const Text& text, float wrapWidthUnits, float scale) {
  static const TextBlock kNothing;
  if (text.text.empty()) {
    return kNothing;
  }
  TextLayout layout;
  layout.scale = scale;
  layout.maxWidth = text.wrap ? wrapWidthUnits * scale : 0.0f;
  layout.alignX = textAnchorFraction(text.alignment).x;
  layout.lineSpacing = text.lineSpacing;
  // An invisible outline leaves the layout's defaults in place, so texts that differ only in its
  // width share one layout.
  if (text.outlineColor.a > 0.0f) {
    layout.outline = text.outlineWidth * scale;
    layout.outlineColor = text.outlineColor;
  }
  const glm::vec4& c = text.color;
  // Whatever shapes the layout has to be in this key, or a changed label would keep its old look.
  // Rounding merges near values: widths of 100.01 and 100.04 both become 100.0. The shadow is
  // absent because it is drawn from the same block.
  const std::string key = fmt::format(
      "{}|{}|{}|{}|{}|{:.3f},{:.3f},{:.3f},{:.3f}|{:.1f}|{}|{:.2f}|{:.2f}|{:.3f},{:.3f},{:.3f},{:."
      "3f}|{:.4f}",
      text.text, text.fontSize, text.richText, text.bold, layout.alignX, c.r, c.g, c.b, c.a,
      layout.maxWidth, text.wrap, layout.lineSpacing, layout.outline, layout.outlineColor.r,
      layout.outlineColor.g, layout.outlineColor.b, layout.outlineColor.a, scale);
  // An existing entry is kept and only its age is renewed; a new key alone pays for parsing and
  // layout.
  auto [it, added] = cache_.try_emplace(key);
  it->second.lastUsed = frame_;
  if (added) {
    const TextStyle base{text.bold, text.color, text.fontSize};
    const std::vector<TextRun> runs = text.richText
                                          ? parseRichText(text.text, base)
                                          : std::vector<TextRun>{TextRun{text.text, base}};
    it->second.block = raster_.layOut(runs, layout);
  }
  return it->second.block;
}

void UiPainter::drawText(const Text& text, const RectTransform& rt, Painter2D& painter,
                         float canvasScale) {
  const TextBlock& block = textBlock(text, rt.rect().width(), canvasScale);
  if (block.glyphs.empty()) {
    return;
  }
  // Blocks are laid out at the canvas's scale; a scaled node (a pulse) stretches its glyphs.
  const float unit = std::abs(text.node().lossyScale().x);
  // A canvas scale of 2 and a node at 3 pixels per unit stretch the glyphs by 1.5. A canvas scale
  // of zero falls back to 1 instead of dividing by it.
  const float stretch = canvasScale > 0.0f ? unit / canvasScale : 1.0f;
  const glm::vec2 size = glm::vec2(block.size) * stretch;
  const PixelRect r = rt.screenRect();
  const glm::vec2 align = textAnchorFraction(text.alignment);
  const glm::vec2 at = glm::round(r.min + align * (r.size() - size));  // whole pixels: sharp
  // Screen y runs up, so the top is the bottom plus the height, which is rounded too to keep the
  // top edge on a whole pixel.
  const glm::vec2 topLeft(at.x, at.y + std::round(size.y));
  if (text.shadowColor.a > 0.0f) {
    // The outline's glyphs hold the fill as well: drawn alone they make the shadow one shape.
    const glm::vec2 off = glm::round(text.shadowOffset * unit);
    const std::size_t count = block.outlineGlyphs > 0 ? block.outlineGlyphs : block.glyphs.size();
    drawGlyphs(block, count, topLeft + off, stretch, text.shadowColor, painter);
  }
  drawGlyphs(block, block.glyphs.size(), topLeft, stretch, glm::vec4(1.0f), painter);
}

void UiPainter::drawGlyphs(const TextBlock& block, std::size_t count, glm::vec2 topLeft,
                           float stretch, const glm::vec4& tint, Painter2D& painter) {
  for (std::size_t i = 0; i < count; ++i) {
    const PlacedGlyph& g = block.glyphs[i];
    const AtlasGlyph* a = atlas_.find(g.key);
    if (!a) {
      continue;  // a blank glyph
    }
    // The image's corners from the block's top-left, y down, then on screen (y up).
    const glm::vec2 from(g.pen.x + a->bearing.x, g.pen.y - a->bearing.y);
    const glm::vec2 to = from + glm::vec2(a->size);
    // The larger y below the block's top becomes the lower screen edge. With topLeft.y 100, from.y
    // 2, to.y 12 and a stretch of 1, the quad spans y 88 to 98.
    const PixelRect rect{{topLeft.x + from.x * stretch, topLeft.y - to.y * stretch},
                         {topLeft.x + to.x * stretch, topLeft.y - from.y * stretch}};
    painter.drawTextureRegion(rect, *a->page, a->uv(), g.colour * tint);
  }
}

}  // namespace pounce

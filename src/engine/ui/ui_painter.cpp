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
constexpr std::uint64_t kKeepFrames = 300;  // text textures survive this long unseen

template <class C>
const C* enabledComponent(const Node& n) {
  const C* c = exactComponent<C>(n);
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

void UiPainter::drawCanvas(const Canvas& canvas, Painter2D& painter) {
  painter.pushClip(PixelRect{glm::vec2(0.0f), canvas.screenSize()});
  const Node& root = canvas.node();
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    drawNode(*root.child(i), painter, canvas.scaleFactor());
  }
  painter.popClip();
}

void UiPainter::endFrame() {
  ++frame_;
  std::erase_if(cache_, [this](const auto& e) { return e.second.lastUsed + kKeepFrames < frame_; });
}

void UiPainter::drawNode(const Node& node, Painter2D& painter, float canvasScale) {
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
        colour = glm::vec4(glm::vec3(colour) * kPressedShade, colour.a);
      }
      painter.fillRoundedRect(r, image->cornerRadius * unit, colour);
    }
    if (const auto* slider = enabledComponent<Slider>(node); slider && slider->fillColor.a > 0.0f) {
      const float pad = slider->fillPadding * unit;
      PixelRect fill{r.min + glm::vec2(pad), r.max - glm::vec2(pad)};
      fill.max.x = fill.min.x + std::max(0.0f, fill.width()) * slider->normalizedValue();
      if (!fill.empty()) {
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

std::shared_ptr<Texture2D> UiPainter::textTexture(const Text& text, float wrapWidthUnits,
                                                  float scale) {
  if (text.text.empty()) {
    return nullptr;
  }
  TextLayout layout;
  layout.scale = scale;
  layout.maxWidth = text.wrap ? wrapWidthUnits * scale : 0.0f;
  layout.alignX = textAnchorFraction(text.alignment).x;
  layout.lineSpacing = text.lineSpacing;
  if (text.outlineColor.a > 0.0f) {
    layout.outline = text.outlineWidth * scale;
    layout.outlineColor = text.outlineColor;
  }
  const glm::vec4& c = text.color;
  const std::string key = fmt::format(
      "{}|{}|{}|{}|{}|{:.3f},{:.3f},{:.3f},{:.3f}|{:.1f}|{}|{:.2f}|{:.2f}|{:.3f},{:.3f},{:.3f},{:."
      "3f}|{:.4f}",
      text.text, text.fontSize, text.richText, text.bold, layout.alignX, c.r, c.g, c.b, c.a,
      layout.maxWidth, text.wrap, layout.lineSpacing, layout.outline, layout.outlineColor.r,
      layout.outlineColor.g, layout.outlineColor.b, layout.outlineColor.a, scale);
  Cached& entry = cache_[key];
  entry.lastUsed = frame_;
  if (!entry.texture) {
    const TextStyle base{text.bold, text.color, text.fontSize};
    const std::vector<TextRun> runs = text.richText
                                          ? parseRichText(text.text, base)
                                          : std::vector<TextRun>{TextRun{text.text, base}};
    RgbaImage img = raster_.render(runs, layout);
    if (!img.empty()) {
      entry.texture = Texture2D::fromRgba(img.width, img.height, std::move(img.pixels));
    }
  }
  return entry.texture;
}

void UiPainter::drawText(const Text& text, const RectTransform& rt, Painter2D& painter,
                         float canvasScale) {
  const std::shared_ptr<Texture2D> tex = textTexture(text, rt.rect().width(), canvasScale);
  if (!tex) {
    return;
  }
  // Textures are made at the canvas's scale; a scaled node (a pulse) stretches its texture.
  const float unit = std::abs(text.node().lossyScale().x);
  const float stretch = canvasScale > 0.0f ? unit / canvasScale : 1.0f;
  const glm::vec2 size = glm::vec2(tex->width(), tex->height()) * stretch;
  const PixelRect r = rt.screenRect();
  const glm::vec2 align = textAnchorFraction(text.alignment);
  glm::vec2 at = r.min + align * (r.size() - size);
  at = glm::round(at);  // whole pixels keep the glyphs sharp
  const PixelRect place{at, at + size};
  if (text.shadowColor.a > 0.0f) {
    const glm::vec2 off = text.shadowOffset * unit;
    painter.drawTexture(PixelRect{place.min + off, place.max + off}, *tex, text.shadowColor);
  }
  painter.drawTexture(place, *tex);
}

}  // namespace pounce

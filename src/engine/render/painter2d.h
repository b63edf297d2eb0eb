// Painter2D: flat drawing on top of the 3D frame, for the interface. Coordinates are screen
// pixels with the origin at the lower-left corner (the same as Input's pointer). Colours are
// rgba floats 0..1 with straight alpha, blended over what is already drawn, in call order.
//
// The renderer draws the scene, then runs the overlay steps registered with Overlays (a
// service: services.find<Overlays>()), lowest order first, handing each the painter.
// Headless runs never call the steps; tests can drive their own Painter2D.
#pragma once

#include "engine/render/pixel_rect.h"
#include "engine/render/texture2d.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace pounce {

class Painter2D {
 public:
  virtual ~Painter2D() = default;

  /// The drawing surface in pixels.
  [[nodiscard]] virtual glm::vec2 screenSize() const = 0;

  virtual void fillRect(const PixelRect& rect, const glm::vec4& colour) = 0;
  /// A rectangle with its corners rounded by `radius` pixels (clamped to half the shorter side).
  virtual void fillRoundedRect(const PixelRect& rect, float radius, const glm::vec4& colour) = 0;
  /// The whole texture stretched over `rect`, its top row at the top; multiplied by `tint`.
  virtual void drawTexture(const PixelRect& rect, const Texture2D& texture,
                           const glm::vec4& tint = glm::vec4(1.0f)) = 0;
  /// Part of the texture: `uv` in fractions of its size, (0,0) its top-left, (1,1) bottom-right.
  virtual void drawTextureRegion(const PixelRect& rect, const Texture2D& texture,
                                 const PixelRect& uv, const glm::vec4& tint = glm::vec4(1.0f)) = 0;

  /// Limits drawing to `rect` within the current clip, until the matching popClip().
  virtual void pushClip(const PixelRect& rect) = 0;
  virtual void popClip() = 0;
  /// The current clip: the whole screen when none is pushed.
  [[nodiscard]] virtual PixelRect clip() const = 0;
};

/// Draws nothing, and keeps the clips: for running drawing code only for what it prepares on
/// the way (layouts, glyphs), without GL.
class BlankPainter final : public Painter2D {
 public:
  explicit BlankPainter(glm::vec2 screen) : screen_(screen) {}
  [[nodiscard]] glm::vec2 screenSize() const override { return screen_; }
  void fillRect(const PixelRect&, const glm::vec4&) override {}
  void fillRoundedRect(const PixelRect&, float, const glm::vec4&) override {}
  void drawTexture(const PixelRect&, const Texture2D&, const glm::vec4&) override {}
  void drawTextureRegion(const PixelRect&, const Texture2D&, const PixelRect&,
                         const glm::vec4&) override {}
  void pushClip(const PixelRect& rect) override { clips_.push_back(clip().intersect(rect)); }
  void popClip() override {
    if (!clips_.empty()) clips_.pop_back();
  }
  [[nodiscard]] PixelRect clip() const override {
    return clips_.empty() ? PixelRect{{0, 0}, screen_} : clips_.back();
  }

 private:
  glm::vec2 screen_;
  std::vector<PixelRect> clips_;
};

/// The list of overlay steps the renderer runs after the scene, each frame.
class Overlays {
 public:
  using Step = std::function<void(Painter2D&)>;

  /// Adds a step; lower `order` draws first (equal orders in the order added). Returns an id.
  int add(Step step, int order = 0);
  /// Removes the step with that id; unknown ids are ignored.
  void remove(int id);
  /// Runs every step in order.
  void drawAll(Painter2D& painter) const;
  [[nodiscard]] std::size_t size() const noexcept { return steps_.size(); }

 private:
  struct Entry {
    int id;
    int order;
    Step step;
  };
  std::vector<Entry> steps_;
  int nextId_ = 1;
};

}  // namespace pounce

// GlPainter: the Painter2D of the renderer. Draw calls are gathered into batches (one per
// texture and clip) and sent to GL at each change and at end(). Plain shapes join the batch of
// a texture that has a white pixel (the glyph atlas's pages), so text over panels stays one draw.
#pragma once

#include "engine/render/painter2d.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture2d.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pounce {

class GlPainter : public Painter2D {
 public:
  /// Needs a current context; `program` is the painter shader.
  explicit GlPainter(std::unique_ptr<ShaderProgram> program);
  GlPainter(const GlPainter&) = delete;
  GlPainter& operator=(const GlPainter&) = delete;
  ~GlPainter() override;

  /// Starts a 2D pass over a surface of `screen` pixels (depth off, blending on).
  void begin(glm::vec2 screen);
  /// Sends what is left and restores the clip stack.
  void end();

  [[nodiscard]] glm::vec2 screenSize() const override { return screen_; }
  void fillRect(const PixelRect& rect, const glm::vec4& colour) override;
  void fillRoundedRect(const PixelRect& rect, float radius, const glm::vec4& colour) override;
  void drawTexture(const PixelRect& rect, const Texture2D& texture, const glm::vec4& tint) override;
  void drawTextureRegion(const PixelRect& rect, const Texture2D& texture, const PixelRect& uv,
                         const glm::vec4& tint) override;
  void pushClip(const PixelRect& rect) override;
  void popClip() override;
  [[nodiscard]] PixelRect clip() const override;

  /// Draw calls sent to GL since begin(), for benchmarks.
  [[nodiscard]] int batches() const noexcept { return batches_; }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly;       // offset from the rectangle's centre, pixels
    float hw, hh, rad;  // half size and corner radius, pixels
  };
  /// `image` null: the white pixel.
  void quad(const PixelRect& rect, const PixelRect& uv, const glm::vec4& colour, float radius,
            const Texture2D* image);
  void flush();
  void applyClip();
  unsigned upload(const Texture2D& texture);

  std::unique_ptr<ShaderProgram> program_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  // Untextured shapes sample one white pixel, a coverage texture like the glyph atlas's pages:
  // one shader draws everything, and a software driver builds its code for one kind of texture.
  std::shared_ptr<const Texture2D> white_ = Texture2D::fromCoverage(1, 1, {255});
  std::vector<std::uint8_t> coverageCopy_;  // coverage pixels as sent where GL cannot swizzle
  unsigned texture_ = 0;                    // the texture of the batch being gathered
  const Texture2D* image_ = nullptr;        // and its image, null for the white pixel
  glm::vec2 screen_{1.0f};
  std::vector<Vertex> vertices_;
  std::vector<PixelRect> clips_;
  int batches_ = 0;
};

}  // namespace pounce

/*
 * Gathers rectangles as triangles in a CPU array and sends them to GL in as few draws as their
 * textures and clips allow. Every fill and texture call ends in quad(), which uploads the image if
 * it is stale, flushes when the texture changes, then appends six vertices. A clip change flushes
 * too, because the scissor acts when GL draws and not when a quad is gathered. Drawing belongs
 * between begin(), which sets the GL state, and end(), which sends the remainder.
 */
#include "engine/render/gl_painter.h"

#include "engine/platform/gl_api.h"
#include "engine/render/gl_context.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pounce {
namespace {

// A coverage texture (one byte a pixel) is sampled as white with that alpha, so one shader draws
// both kinds. Desktop GL swizzles a one-channel texture so; WebGL 2 has no swizzle, and there
// each byte goes up as luminance-alpha (255, coverage).
#ifdef __EMSCRIPTEN__
constexpr bool kSwizzles = false;
#else
constexpr bool kSwizzles = true;
#endif

// The bytes to send for `count` coverage pixels: these, or their luminance-alpha copy.
const std::uint8_t* coverageBytes(const std::uint8_t* pixels, std::size_t count,
                                  std::vector<std::uint8_t>& copy) {
  // Here the caller's own pixels are returned; otherwise the result points into `copy` and holds
  // until the next call resizes it.
  if (kSwizzles) return pixels;
  copy.resize(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // Coverage 0, 128 becomes 255, 0, 255, 128.
    copy[2 * i] = 255;
    copy[2 * i + 1] = pixels[i];
  }
  return copy.data();
}

}  // namespace

GlPainter::GlPainter(std::unique_ptr<ShaderProgram> program) : program_(std::move(program)) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  auto attribute = [&](GLuint index, GLint count, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  // The vertex array remembers these pointers, so flush() only has to bind it. The indices must
  // match the shader's inputs: the last takes hw, hh and rad together.
  attribute(0, 2, offsetof(Vertex, x));
  attribute(1, 2, offsetof(Vertex, u));
  attribute(2, 4, offsetof(Vertex, r));
  attribute(3, 2, offsetof(Vertex, lx));
  attribute(4, 3, offsetof(Vertex, hw));
  glBindVertexArray(0);
}

GlPainter::~GlPainter() {
  // Without a live context here the names can't be deleted, so GL is left alone.
  if (!gl::contextLive()) return;
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlPainter::begin(glm::vec2 screen) {
  gl::checkThread("the interface painter began a frame");
  screen_ = glm::max(screen, glm::vec2(1.0f));
  clips_.clear();
  vertices_.clear();
  batches_ = 0;
  // Comes after vertices_ is cleared, since upload() may flush and would otherwise send leftovers
  // of an earlier frame.
  texture_ = upload(*white_);
  image_ = nullptr;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_SCISSOR_TEST);
  program_->use();
  program_->set("uScreen", screen_);
  program_->set("uTexture", 0);
}

void GlPainter::end() {
  // Must run before the scissor goes off, because the gathered quads still belong to the current
  // clip.
  flush();
  clips_.clear();
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

void GlPainter::fillRect(const PixelRect& rect, const glm::vec4& colour) {
  fillRoundedRect(rect, 0.0f, colour);
}

void GlPainter::fillRoundedRect(const PixelRect& rect, float radius, const glm::vec4& colour) {
  // A texture with a white pixel (the glyph atlas) draws shapes too: they stay in its batch.
  const std::optional<glm::vec2> uv = image_ ? image_->whiteUv() : std::nullopt;
  // With min equal to max, all four corners sample the same white point, leaving just the vertex
  // colour.
  quad(rect, uv ? PixelRect{*uv, *uv} : PixelRect{{0, 0}, {1, 1}}, colour, radius,
       uv ? image_ : nullptr);
}

void GlPainter::drawTexture(const PixelRect& rect, const Texture2D& texture,
                            const glm::vec4& tint) {
  drawTextureRegion(rect, texture, PixelRect{{0, 0}, {1, 1}}, tint);
}

void GlPainter::drawTextureRegion(const PixelRect& rect, const Texture2D& texture,
                                  const PixelRect& uv, const glm::vec4& tint) {
  quad(rect, uv, tint, 0.0f, &texture);
}

unsigned GlPainter::upload(const Texture2D& texture) {
  if (!texture.gpuStale()) return texture.gpuName();
  unsigned name = texture.gpuName();
  const bool coverage = texture.bytesPerPixel() == 1;
  const GLenum format = !coverage ? GL_RGBA : kSwizzles ? GL_RED : GL_LUMINANCE_ALPHA;
  auto bytes = [&](int firstRow, int rows) {
    const std::size_t offset =
        std::size_t(firstRow) * std::size_t(texture.width()) * std::size_t(texture.bytesPerPixel());
    const std::uint8_t* p = texture.pixels().data() + offset;
    if (!coverage) return p;
    return coverageBytes(p, std::size_t(rows) * std::size_t(texture.width()), coverageCopy_);
  };
  if (const auto rows = texture.writtenRows()) {
    // Only fresh parts changed, which no gathered draw samples: send them, keep the batch.
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are packed without padding; GL's default alignment of 4 would misread a coverage row 5
    // pixels wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto [first, last] = *rows;
    if (last > first) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, texture.width(), last - first, format,
                      GL_UNSIGNED_BYTE, bytes(first, last - first));
    }
    texture.setGpu(name);
    return name;
  }
  flush();  // the batch may be drawing the old image of this texture
  if (name == 0) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = !coverage ? GL_RGBA8 : kSwizzles ? GL_R8 : GL_LUMINANCE_ALPHA;
  glTexImage2D(GL_TEXTURE_2D, 0, internal, texture.width(), texture.height(), 0, format,
               GL_UNSIGNED_BYTE, bytes(0, texture.height()));
  if (kSwizzles) {
    // Coverage 128 is sampled as (1, 1, 1, 0.5), while a colour texture keeps its channels in
    // order.
    const GLint swizzle[4] = {coverage ? GL_ONE : GL_RED, coverage ? GL_ONE : GL_GREEN,
                              coverage ? GL_ONE : GL_BLUE, coverage ? GL_RED : GL_ALPHA};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
  }
  // Only level 0 is sent, and GL's default minifying filter expects mipmaps, without which the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  texture.setGpu(name);
  return name;
}

void GlPainter::quad(const PixelRect& rect, const PixelRect& uv, const glm::vec4& c, float radius,
                     const Texture2D* image) {
  if (rect.empty() || c.a <= 0.0f) return;
  // Uploading comes before the quad is added and before texture_ changes, so a flush inside it
  // still draws the old batch with its own texture.
  const unsigned texture = upload(image ? *image : *white_);
  if (texture != texture_) {
    flush();
    texture_ = texture;
    image_ = image;
  }
  const glm::vec2 half = rect.size() * 0.5f;
  // A corner can't exceed half the shorter side: radius 15 on a 40 x 20 rectangle becomes 10.
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // Corners: lower-left, lower-right, upper-right, upper-left. The image's top row (v = uv.min.y)
  // goes to the top edge.
  const glm::vec2 p[4] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
  const glm::vec2 t[4] = {
      {uv.min.x, uv.max.y}, {uv.max.x, uv.max.y}, {uv.max.x, uv.min.y}, {uv.min.x, uv.min.y}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // For a 40 x 20 rectangle the lower-left corner gets (-20, -10), whatever its place on screen.
    const glm::vec2 local = p[i] - (rect.min + half);
    v[i] = Vertex{p[i].x, p[i].y,  t[i].x,  t[i].y, c.r,    c.g, c.b,
                  c.a,    local.x, local.y, half.x, half.y, r};
  }
  // Two triangles sharing the diagonal from lower-left to upper-right.
  vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlPainter::flush() {
  // An empty batch costs no draw and isn't counted, so callers may flush freely.
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  vertices_.clear();
  ++batches_;
}

void GlPainter::pushClip(const PixelRect& rect) {
  flush();
  // Cutting by the current clip means a nested clip can shrink the visible area but not widen it.
  clips_.push_back(rect.intersect(clip()));
  applyClip();
}

void GlPainter::popClip() {
  // A pop without a matching push is ignored.
  if (clips_.empty()) return;
  flush();
  clips_.pop_back();
  applyClip();
}

PixelRect GlPainter::clip() const {
  return clips_.empty() ? PixelRect{{0.0f, 0.0f}, screen_} : clips_.back();
}

void GlPainter::applyClip() {
  if (clips_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const PixelRect& c = clips_.back();
  // Rounded outward so partly covered edge pixels survive: x from 10.4 to 20.2 gives 10 to 21, a
  // width of 11.
  const int x0 = int(std::floor(c.min.x)), y0 = int(std::floor(c.min.y));
  const int x1 = int(std::ceil(c.max.x)), y1 = int(std::ceil(c.max.y));
  glEnable(GL_SCISSOR_TEST);
  // GL rejects a negative size and would keep the former scissor; zero hides everything instead.
  glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

}  // namespace pounce

/*
 * Holds an image's pixels on the CPU and tracks how far the GPU copy lags behind them. write() and
 * replace() change the pixels and raise the version; gpuStale() then reports the difference and
 * writtenRows() says whether a range of rows is enough. setGpu() must follow each upload, as it
 * records the version sent and starts an empty range.
 */
#include "engine/render/texture2d.h"

#include "engine/render/gl_context.h"

#include <algorithm>

namespace pounce {
namespace {
bool sizeFits(int width, int height, int bytesPerPixel, const std::vector<std::uint8_t>& pixels) {
  return width > 0 && height > 0 &&
         pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(bytesPerPixel);
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::make(int width, int height, int bytesPerPixel,
                                           std::vector<std::uint8_t> pixels) {
  if (!sizeFits(width, height, bytesPerPixel, pixels)) return nullptr;
  std::shared_ptr<Texture2D> t(new Texture2D());
  t->width_ = width;
  t->height_ = height;
  t->bytesPerPixel_ = bytesPerPixel;
  t->pixels_ = std::move(pixels);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::fromRgba(int width, int height,
                                               std::vector<std::uint8_t> pixels) {
  return make(width, height, 4, std::move(pixels));
}

std::shared_ptr<Texture2D> Texture2D::fromCoverage(int width, int height,
                                                   std::vector<std::uint8_t> coverage) {
  return make(width, height, 1, std::move(coverage));
}

Texture2D::~Texture2D() {
  gl::releaseTexture(gpuName(), gpuContext_);
}

unsigned Texture2D::gpuName() const noexcept {
  // A name from an earlier context means nothing in the present one, so it reads as 0 and the
  // texture counts as stale.
  return gpuContext_ == gl::contextGeneration() ? gpuName_ : 0u;
}

bool Texture2D::gpuStale() const noexcept {
  return gpuName() == 0 || gpuVersion_ != version_;
}

void Texture2D::setGpu(unsigned name) const noexcept {
  gpuName_ = name;
  gpuVersion_ = version_;
  gpuContext_ = gl::contextGeneration();
  // An empty range, which the next write shrinks to its own rows: at height 256, 5 rows written at
  // y = 10 give min(256, 10) and max(0, 15), so [10, 15).
  writtenFrom_ = height_;
  writtenTo_ = 0;
  onlyWritten_ = true;
}

std::optional<glm::vec2> Texture2D::whiteUv() const noexcept {
  if (!whitePixel_) return std::nullopt;
  // Half a pixel is added to reach the centre: pixel 2 of 256 gives 2.5 / 256.
  return (glm::vec2(*whitePixel_) + 0.5f) / glm::vec2(width_, height_);
}

std::optional<std::pair<int, int>> Texture2D::writtenRows() const noexcept {
  if (!onlyWritten_ || gpuName() == 0) return std::nullopt;
  // With nothing written the range is [height, 0); the max turns it into the empty [height,
  // height).
  return std::pair{writtenFrom_, std::max(writtenFrom_, writtenTo_)};
}

bool Texture2D::write(int x, int y, int width, int height, const std::uint8_t* data) {
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_ ||
      !data) {
    return false;
  }
  const auto bpp = static_cast<std::size_t>(bytesPerPixel_);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * bpp;
  for (int row = 0; row < height; ++row) {
    std::copy_n(data + row * rowBytes, rowBytes,
                pixels_.begin() + static_cast<std::ptrdiff_t>(
                                      (static_cast<std::size_t>(y + row) * width_ + x) * bpp));
  }
  writtenFrom_ = std::min(writtenFrom_, y);
  writtenTo_ = std::max(writtenTo_, y + height);
  ++version_;
  return true;
}

bool Texture2D::replace(int width, int height, std::vector<std::uint8_t> pixels) {
  if (!sizeFits(width, height, bytesPerPixel_, pixels)) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  ++version_;
  // Row tracking stays off until setGpu(), even if write() follows, since the GPU copy may have
  // another size.
  onlyWritten_ = false;
  return true;
}

}  // namespace pounce

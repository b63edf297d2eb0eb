#include "engine/render/texture2d.h"

#include "engine/render/gl_context.h"

namespace pounce {
namespace {
bool sizeFits(int width, int height, const std::vector<std::uint8_t>& pixels) {
  return width > 0 && height > 0 &&
         pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::fromRgba(int width, int height,
                                               std::vector<std::uint8_t> pixels) {
  if (!sizeFits(width, height, pixels)) return nullptr;
  std::shared_ptr<Texture2D> t(new Texture2D());
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(pixels);
  return t;
}

Texture2D::~Texture2D() {
  gl::releaseTexture(gpuName(), gpuContext_);
}

unsigned Texture2D::gpuName() const noexcept {
  return gpuContext_ == gl::contextGeneration() ? gpuName_ : 0u;
}

bool Texture2D::gpuStale() const noexcept {
  return gpuName() == 0 || gpuVersion_ != version_;
}

void Texture2D::setGpu(unsigned name) const noexcept {
  gpuName_ = name;
  gpuVersion_ = version_;
  gpuContext_ = gl::contextGeneration();
}

bool Texture2D::replace(int width, int height, std::vector<std::uint8_t> pixels) {
  if (!sizeFits(width, height, pixels)) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  ++version_;
  return true;
}

}  // namespace pounce

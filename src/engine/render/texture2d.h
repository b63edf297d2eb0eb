// Texture2D: an RGBA8 image for the 2D painter (text, icons, images of the interface).
// It is plain data until the renderer first draws it; then the GPU copy is made (and made
// again after replace()). It can be built and inspected headless.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pounce {

class Texture2D {
 public:
  /// `pixels` holds width*height*4 bytes, straight (not premultiplied) alpha, rows from the
  /// top of the image down. Returns nullptr when the size does not match or is not positive.
  [[nodiscard]] static std::shared_ptr<Texture2D> fromRgba(int width, int height,
                                                           std::vector<std::uint8_t> pixels);
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;
  ~Texture2D();

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const noexcept { return pixels_; }
  /// Replaces the image (same rules as fromRgba); false, and nothing changes, on a bad size.
  bool replace(int width, int height, std::vector<std::uint8_t> pixels);
  /// Grows with every replace(); the renderer uploads again when it changed.
  [[nodiscard]] std::uint64_t version() const noexcept { return version_; }

  /// The renderer's GPU copy: 0 until first drawn. Only the renderer uses these.
  /// The GPU copy's name, or 0 when there is none in the current GL context.
  [[nodiscard]] unsigned gpuName() const noexcept;
  /// Whether the GPU copy is missing or older than the pixels.
  [[nodiscard]] bool gpuStale() const noexcept;
  void setGpu(unsigned name) const noexcept;

 private:
  Texture2D() = default;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  mutable unsigned gpuName_ = 0;
  mutable std::uint64_t gpuVersion_ = 0;
  mutable unsigned gpuContext_ = 0;  // the GL context generation the name belongs to
};

}  // namespace pounce

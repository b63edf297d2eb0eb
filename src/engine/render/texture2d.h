// Texture2D: an image for the 2D painter (icons, images of the interface, the glyph atlas), in
// RGBA8 or as coverage only (one byte a pixel, drawn white with that alpha).
// It is plain data until the renderer first draws it; then the GPU copy is made (and made
// again after replace()). It can be built and inspected headless.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pounce {

class Texture2D {
 public:
  /// `pixels` holds width*height*4 bytes, straight (not premultiplied) alpha, rows from the
  /// top of the image down. Returns nullptr when the size does not match or is not positive.
  [[nodiscard]] static std::shared_ptr<Texture2D> fromRgba(int width, int height,
                                                           std::vector<std::uint8_t> pixels);
  /// The same with `coverage` of width*height bytes: white pixels of that alpha, a quarter of
  /// the memory of RGBA.
  [[nodiscard]] static std::shared_ptr<Texture2D> fromCoverage(int width, int height,
                                                               std::vector<std::uint8_t> coverage);
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;
  ~Texture2D();

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  /// 4 for RGBA, 1 for coverage.
  [[nodiscard]] int bytesPerPixel() const noexcept { return bytesPerPixel_; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const noexcept { return pixels_; }
  /// Replaces the image, in the same format (same rules as fromRgba / fromCoverage); false, and
  /// nothing changes, on a bad size.
  bool replace(int width, int height, std::vector<std::uint8_t> pixels);
  /// Overwrites the `width` x `height` block at (x, y) from the top-left with `data` (rows of
  /// width * bytesPerPixel() bytes); false, and nothing changes, when it does not fit. Meant for
  /// parts no draw has used yet (a new glyph in an atlas): the renderer then sends only the rows
  /// written, without first finishing the draws it holds.
  bool write(int x, int y, int width, int height, const std::uint8_t* data);
  /// Names a pixel that is opaque white, as are its neighbours (an atlas keeps one), so the
  /// painter can draw plain shapes from this texture too and keep them in its batch.
  void setWhitePixel(glm::ivec2 pixel) noexcept { whitePixel_ = pixel; }
  /// The centre of that white area as a fraction of the size; nullopt when there is none.
  [[nodiscard]] std::optional<glm::vec2> whiteUv() const noexcept;
  /// Grows with every replace() and write(); the renderer uploads again when it changed.
  [[nodiscard]] std::uint64_t version() const noexcept { return version_; }

  /// The renderer's GPU copy: 0 until first drawn. Only the renderer uses these.
  /// The GPU copy's name, or 0 when there is none in the current GL context.
  [[nodiscard]] unsigned gpuName() const noexcept;
  /// Whether the GPU copy is missing or older than the pixels.
  [[nodiscard]] bool gpuStale() const noexcept;
  void setGpu(unsigned name) const noexcept;
  /// The rows [first, last) to send when only write() changed the image since the GPU copy was
  /// made; nullopt when the whole image must go.
  [[nodiscard]] std::optional<std::pair<int, int>> writtenRows() const noexcept;

 private:
  Texture2D() = default;
  [[nodiscard]] static std::shared_ptr<Texture2D> make(int width, int height, int bytesPerPixel,
                                                       std::vector<std::uint8_t> pixels);
  int width_ = 0;
  int height_ = 0;
  int bytesPerPixel_ = 4;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  std::optional<glm::ivec2> whitePixel_;
  mutable unsigned gpuName_ = 0;
  mutable std::uint64_t gpuVersion_ = 0;
  mutable unsigned gpuContext_ = 0;  // the GL context generation the name belongs to
  // Rows write() changed since the GPU copy; replace() makes the whole image stale.
  mutable int writtenFrom_ = 0;
  mutable int writtenTo_ = 0;
  mutable bool onlyWritten_ = false;
};

}  // namespace pounce

// PixelRect: an axis-aligned rectangle in screen pixels, origin at the lower-left, y up.
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace pounce {

struct PixelRect {
  glm::vec2 min{0.0f};  ///< lower-left corner, pixels
  glm::vec2 max{0.0f};  ///< upper-right corner, pixels

  [[nodiscard]] glm::vec2 size() const noexcept { return max - min; }
  [[nodiscard]] float width() const noexcept { return max.x - min.x; }
  [[nodiscard]] float height() const noexcept { return max.y - min.y; }
  [[nodiscard]] bool empty() const noexcept { return max.x <= min.x || max.y <= min.y; }
  [[nodiscard]] bool contains(glm::vec2 p) const noexcept {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  /// The overlap; zero size at a corner when they do not meet.
  [[nodiscard]] PixelRect intersect(const PixelRect& o) const noexcept {
    PixelRect r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace pounce

/*
 * Holds the surface at 1x1 or more and clips the safe area on each read, so resizes count.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace pounce {

void Screen::setSize(int width, int height) noexcept {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

PixelRect Screen::safeArea() const noexcept {
  const PixelRect whole{{0.0f, 0.0f}, size()};
  return safeArea_ ? safeArea_->intersect(whole) : whole;
}

}  // namespace pounce

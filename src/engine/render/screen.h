// Screen: the size of the drawing surface in pixels and the part of it that is safe from
// notches and rounded corners. The window keeps it up to date; headless runs keep the default
// size, a phone held upright at 1080x1920 (the interface's reference resolution).
#pragma once

#include "engine/render/pixel_rect.h"

#include <glm/vec2.hpp>

#include <optional>

namespace pounce {

class Screen {
 public:
  static constexpr int DefaultWidth = 1080;
  static constexpr int DefaultHeight = 1920;

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] glm::vec2 size() const noexcept { return {float(width_), float(height_)}; }
  /// Sizes below 1 pixel are raised to 1.
  void setSize(int width, int height) noexcept;

  /// The safe area in pixels (lower-left origin): the whole screen unless one was set,
  /// always clipped to the screen.
  [[nodiscard]] PixelRect safeArea() const noexcept;
  /// Simulates a phone's notch; nullopt goes back to the whole screen.
  void setSafeArea(std::optional<PixelRect> area) noexcept { safeArea_ = area; }

 private:
  int width_ = DefaultWidth;
  int height_ = DefaultHeight;
  std::optional<PixelRect> safeArea_;
};

}  // namespace pounce

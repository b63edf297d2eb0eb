/*
 * Copies the default framebuffer's back buffer to memory as a top-down, opaque image and hands
 * that to the PNG writer; both functions stop at the first failure and pass its reason on in
 * `error`.
 */
#include "engine/render/screenshot.h"

#include "engine/platform/gl_api.h"
#include "engine/render/gl_context.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace pounce {

bool readBackBuffer(RgbaImage& image, std::string& error) {
  gl::checkThread("the screen was read back");
  if (!gl::contextLive()) {
    error = "render: no GL context to read (screenshots need a window or --offscreen)";
    return false;
  }
  // The last viewport set decides both the origin and the size of what is read.
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int w = viewport[2], h = viewport[3];
  if (w <= 0 || h <= 0) {
    error = "render: nothing has been drawn yet (empty viewport)";
    return false;
  }
  std::vector<std::uint8_t> bottomUp(std::size_t(w) * std::size_t(h) * 4u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Alignment 1 rules out row padding, which would overrun a buffer sized for exactly w * h * 4
  // bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport[0], viewport[1], w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL's rows start at the bottom; images start at the top.
  image.width = w;
  image.height = h;
  image.pixels.resize(bottomUp.size());
  const std::size_t row = std::size_t(w) * 4u;
  // With h = 3, image rows 0, 1, 2 come from GL rows 2, 1, 0.
  for (int y = 0; y < h; ++y) {
    std::memcpy(image.pixels.data() + std::size_t(y) * row,
                bottomUp.data() + std::size_t(h - 1 - y) * row, row);
  }
  // Blending can leave alpha below 255 in the back buffer, which would make the PNG see-through.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return true;
}

bool writeScreenshotPng(const std::filesystem::path& path, std::string& error) {
  RgbaImage image;
  if (!readBackBuffer(image, error)) return false;
  return writePng(path, image, error);
}

}  // namespace pounce

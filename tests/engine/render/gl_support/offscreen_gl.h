// OffscreenGl: an offscreen window with its context, a Screen of the same size and a renderer,
// for tests that draw. Tests skip (naming the reason) only when no context can be made.
#pragma once

#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/window/window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace pounce::testing {

struct OffscreenGl {
  explicit OffscreenGl(int width = 160, int height = 120, GlApi api = GlApi::Core33) {
    WindowOptions o;
    o.offscreen = true;
    o.width = width;
    o.height = height;
    o.samples = 0;
    o.api = api;
    window = Window::open(o, error);
    if (!window) return;
    screen.setSize(window->drawableSize().x, window->drawableSize().y);
    renderer = Renderer::create(screen, error,
                                api == GlApi::Es30 ? GlslTarget::Es300 : GlslTarget::Core330);
  }
  ~OffscreenGl() {
    renderer.reset();  // GL objects go before the context
    window.reset();
  }
  [[nodiscard]] bool ok() const { return window && renderer; }

  /// The back buffer, top row first; every GL call so far must have been valid.
  RgbaImage read() const {
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    RgbaImage image;
    std::string e;
    EXPECT_TRUE(readBackBuffer(image, e)) << e;
    return image;
  }
  /// A pixel by lower-left coordinates, as 0..1 floats.
  static glm::vec4 pixel(const RgbaImage& image, int x, int y) {
    EXPECT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height)
        << "pixel " << x << "," << y;
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    const std::size_t row = std::size_t(image.height - 1 - y);
    const std::uint8_t* p = &image.pixels[(row * std::size_t(image.width) + std::size_t(x)) * 4u];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }

  std::unique_ptr<Window> window;
  Screen screen;
  std::unique_ptr<Renderer> renderer;
  std::string error;
};

}  // namespace pounce::testing

#define POUNCE_REQUIRE_GL(gl)                                                                  \
  do {                                                                                         \
    if (!(gl).ok()) GTEST_SKIP() << "no offscreen GL context on this machine: " << (gl).error; \
  } while (false)

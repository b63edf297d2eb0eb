// A window on an X display with no window manager: nothing carries out a fullscreen switch, so
// the window keeps its size, and the game must keep drawing into that size.
#include "engine/window/window.h"

#include "support/virtual_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace pounce {
namespace {

struct NoWindowManager : ::testing::Test {
  testing::VirtualDisplay display{1280, 1024};
  std::unique_ptr<Window> window;
  Input input;

  void SetUp() override {
    if (display.name().empty()) GTEST_SKIP() << "Xvfb could not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(Window::noDisplayReason(), "");
    std::string error;
    window = Window::open(WindowOptions{}, error);
    ASSERT_TRUE(window) << error;
  }

  // Events from the server arrive a little after the request that caused them.
  void settle() {
    for (int i = 0; i < 10; ++i) {
      window->pumpEvents(input);
      SDL_Delay(20);
    }
  }
  void pressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    e.key.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
    settle();
  }
};

TEST_F(NoWindowManager, TheDrawableFollowsTheSizeTheWindowReallyHas) {
  settle();
  ASSERT_EQ(window->drawableSize(), glm::ivec2(540, 960));
  pressF11();
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(window->drawableSize(), glm::ivec2(540, 960)) << "no one made the window bigger";
  pressF11();
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(window->drawableSize(), glm::ivec2(540, 960));
  // A resize the program makes itself needs no window manager.
  window->resize(600, 800);
  settle();
  EXPECT_EQ(window->drawableSize(), glm::ivec2(600, 800));
}

}  // namespace
}  // namespace pounce

/*
 * Opens SDL windows, mostly with the offscreen driver, and checks their GL context, sample count,
 * pause state and event handling. Window::open returns null and fills an error text on failure, so
 * tests assert the window before using it. Events are pushed to SDL's queue and take effect at the
 * next pumpEvents, which returns what changed and passes input on. The queue and SDL's video start
 * belong to the whole process and not to one window.
 */
#include "engine/window/window.h"

#include "offscreen_gl.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace pounce {
namespace {

std::unique_ptr<Window> openOffscreen(std::string& error, int w = 120, int h = 80) {
  WindowOptions o;
  o.offscreen = true;
  o.width = w;
  o.height = h;
  return Window::open(o, error);
}

// SDL_PushEvent copies the event, so a local one is enough. The window ID marks it as meant for
// this window.
void push(Uint8 windowEvent, const Window& w) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = windowEvent;
  e.window.windowID = SDL_GetWindowID(w.sdlWindow());
  SDL_PushEvent(&e);
}

// The check before a real window leaves SDL's video started for that window (starting it twice
// is slow under X), and nothing stays started once the window is gone.
TEST(DisplayCheck, KeepsOneVideoStartForTheWindowThatFollows) {
  const std::string reason = Window::noDisplayReason();
  if (!reason.empty()) {
    // A check that finds no display must not leave video started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    GTEST_SKIP() << "no display: " << reason;
  }
  // SDL counts its starts, so a second one here would leave the count above zero when the window
  // closes, and the check for 0 below would fail.
  ASSERT_EQ(Window::noDisplayReason(), "") << "a second check keeps the same one start";
  std::string error;
  {
    WindowOptions o;
    o.width = 64;
    o.height = 48;
    auto w = Window::open(o, error);
    ASSERT_TRUE(w) << error;
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // Starts the display's driver once more, so that the next window has to give it up for another
  // one.
  ASSERT_EQ(Window::noDisplayReason(), "");
  {
    auto w = openOffscreen(error);  // starts the offscreen driver instead of the kept one
    ASSERT_TRUE(w) << error;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(OffscreenWindow, HasACoreContextOfTheAskedSize) {
  std::string error;
  auto w = openOffscreen(error);
  ASSERT_TRUE(w) << error;  // this machine is where CI runs: offscreen must work
  EXPECT_EQ(w->drawableSize(), glm::ivec2(120, 80));
  GLint major = 0, minor = 0, profile = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  // One number makes versions comparable: 3.3 gives 33 and 4.0 gives 40.
  EXPECT_GE(major * 10 + minor, 33) << w->glDescription();
  EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT) << w->glDescription();
  // One clear reaches the back buffer.
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char px[4] = {};
  // Read before the swap, because the contents of the back buffer are undefined after it.
  glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(px[1], 255);
  w->swap();
}

TEST(Multisampling, IsChosenByTheRendererUnlessAsked) {
  struct Case {
    // An unset request gives 0 on a software renderer and 4 otherwise. A set one wins over the
    // renderer, up to 16, so 64 becomes 16.
    std::optional<int> requested;
    const char* renderer;
    int samples;
  };
  // The Radeon name contains LLVM and a version just as llvmpipe's does, yet gets 4 samples, so
  // matching on LLVM alone would fail here.
  for (const Case& c :
       {Case{std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        Case{std::nullopt, "softpipe", 0}, Case{std::nullopt, "Software Rasterizer", 0},
        Case{std::nullopt, "Google SwiftShader", 0},
        Case{std::nullopt, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", 4},
        Case{std::nullopt, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
        Case{8, "llvmpipe (LLVM 15.0.6, 256 bits)", 8},
        Case{0, "NVIDIA GeForce RTX 3060/PCIe/SSE2", 0}, Case{64, "softpipe", 16}}) {
    EXPECT_EQ(chooseSamples(c.requested, c.renderer), c.samples) << c.renderer;
  }
}

TEST(OffscreenWindow, DrawsWithoutMultisamplingOnTheSoftwareRendererUnlessAsked) {
  std::string error;
  auto chosen = openOffscreen(error);
  ASSERT_TRUE(chosen) << error;
  ASSERT_TRUE(isSoftwareRenderer(chosen->glDescription())) << chosen->glDescription();
  EXPECT_EQ(chosen->samples(), 0);
  // Starts at -1 so that a query that writes nothing cannot pass for 0.
  GLint samples = -1;
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_EQ(samples, 0);
  // The first context goes before the second window opens, since glGetIntegerv asks whichever
  // context is current.
  chosen.reset();

  WindowOptions o;
  o.offscreen = true;
  o.width = 64;
  o.height = 64;
  o.samples = 4;
  auto asked = Window::open(o, error);
  ASSERT_TRUE(asked) << error;
  EXPECT_EQ(asked->samples(), 4);
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_EQ(samples, 4);

  // One more than the largest count chooseSamples returns. Here open refuses and names the number
  // instead of lowering it.
  o.samples = 17;
  EXPECT_FALSE(Window::open(o, error));
  EXPECT_NE(error.find("17 samples"), std::string::npos) << error;
}

TEST(OffscreenWindow, RejectsABadSize) {
  WindowOptions o;
  o.offscreen = true;
  // Only the width is set, so the 960 in the message is the default height.
  o.width = 0;
  std::string error;
  EXPECT_FALSE(Window::open(o, error));
  EXPECT_NE(error.find("0x960"), std::string::npos) << error;
}

TEST(OffscreenWindow, MinimisingOrLosingFocusPausesUntilBothAreBack) {
  std::string error;
  auto w = openOffscreen(error);
  ASSERT_TRUE(w) << error;
  Input input;
  w->pumpEvents(input);  // whatever the driver sent on opening
  ASSERT_FALSE(w->paused());

  // Lost focus and minimising are tracked apart: the window is paused while either holds, and a
  // pump reports only a change of the combined state. The four events here report true, nothing,
  // nothing and false.
  push(SDL_WINDOWEVENT_FOCUS_LOST, *w);
  WindowEvents e = w->pumpEvents(input);
  EXPECT_EQ(e.paused, std::optional<bool>(true));
  push(SDL_WINDOWEVENT_MINIMIZED, *w);
  EXPECT_EQ(w->pumpEvents(input).paused, std::nullopt);  // already paused: no new report
  push(SDL_WINDOWEVENT_FOCUS_GAINED, *w);
  EXPECT_EQ(w->pumpEvents(input).paused, std::nullopt);  // still minimised
  EXPECT_TRUE(w->paused());
  push(SDL_WINDOWEVENT_RESTORED, *w);
  EXPECT_EQ(w->pumpEvents(input).paused, std::optional<bool>(false));

  // The system sending the application to the background counts too.
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&bg);
  EXPECT_EQ(w->pumpEvents(input).paused, std::optional<bool>(true));
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&bg);
  EXPECT_EQ(w->pumpEvents(input).paused, std::optional<bool>(false));
}

TEST(OffscreenWindow, ReportsQuitAndPassesInputOn) {
  std::string error;
  auto w = openOffscreen(error, 100, 200);
  ASSERT_TRUE(w) << error;
  Input input;
  // Takes away what opening the window queued, so the next pump sees just the two events pushed
  // below.
  w->pumpEvents(input);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.windowID = SDL_GetWindowID(w->sdlWindow());
  click.button.x = 10;
  click.button.y = 50;
  SDL_PushEvent(&click);
  // Click and close wait for the same pump, so the quit request must not cost the input its click.
  push(SDL_WINDOWEVENT_CLOSE, *w);
  const WindowEvents e = w->pumpEvents(input);
  EXPECT_TRUE(e.quitRequested);
  EXPECT_TRUE(input.pointerDown());
  // This surface has one pixel per point, so only y changes: 200 - 50 = 150.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 150));
}

}  // namespace
}  // namespace pounce

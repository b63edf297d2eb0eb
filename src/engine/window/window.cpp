#include "engine/window/window.h"

#include "engine/core/log.h"
#include "engine/platform/gl_api.h"
#include "engine/window/window_geometry.h"

#include <SDL.h>
#include <fmt/format.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace pounce {
namespace {

// Set while noDisplayReason() has left SDL's video started for the window to come: under X,
// starting it costs tens of milliseconds, too much to pay twice in a cold start.
bool videoKept = false;

void requestContext(const WindowOptions& o, int samples) {
  SDL_GL_ResetAttributes();
  if (o.api == GlApi::Es30) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// Keeps the GL driver that SDL loaded (glvnd's vendor library "libEGL_mesa.so.0" or
// "libGLX_*", and Mesa's "*_dri.so") in memory for the rest of the process. SDL unloads it
// with the last window, and a driver unloaded that way leaves behind blocks that only its own
// globals pointed at: leak checks then report them with no library name to suppress. Pinned,
// the next window also skips loading it again.
void pinGlDriver() {
#ifndef __EMSCRIPTEN__  // the browser's WebGL is no library
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
        const std::string_view file = path.substr(path.find_last_of('/') + 1);
        if (file.starts_with("libEGL_") || file.starts_with("libGLX_") ||
            file.ends_with("_dri.so")) {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
#endif
}

std::string glText(GLenum what) {
  const auto* s = reinterpret_cast<const char*>(glGetString(what));
  return std::string(s ? s : "?");
}

std::string rendererName() {
  return glText(GL_RENDERER);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  std::unique_ptr<Window> w(new Window(options));
  if (!w->create(error)) return nullptr;
  return w;
}

void Window::prepareDriver() {
  auto set = [](const char* name, std::string_view value) {
    const char* v = std::getenv(name);
    return v && (value.empty() ? *v != '\0' : v == value);
  };
  std::error_code ec;
  const bool gpuDevice = std::filesystem::exists("/dev/dri", ec);
  const bool software = !gpuDevice || set("LIBGL_ALWAYS_SOFTWARE", "1") ||
                        set("GALLIUM_DRIVER", "llvmpipe") || set("GALLIUM_DRIVER", "softpipe");
  // Measured on the house with llvmpipe: the start-up's warm-up takes 8 ms instead of 11, a
  // frame at 1280x720 costs less CPU rather than more (-17% over 600 frames of level 1), and
  // the pictures are the same to the byte. Environment writes are not safe beside other
  // threads' reads: hence "before other threads".
  if (software) setenv("GALLIVM_PERF", "nopt", 0);
}

std::string Window::noDisplayReason() {
#ifdef __EMSCRIPTEN__
  return "";  // the page's canvas is always there
#endif
  auto set = [](const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
  };
  const bool chosenDriver = set("SDL_VIDEODRIVER");
  if (!chosenDriver && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    return "DISPLAY and WAYLAND_DISPLAY are unset";
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
  // When no display answers, SDL falls back to drivers that show nothing, and a window there
  // would run unseen; unless SDL_VIDEODRIVER chose one of them on purpose.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const bool invisible = !chosenDriver && (driver == "offscreen" || driver == "dummy");
  if (invisible || videoKept) SDL_QuitSubSystem(SDL_INIT_VIDEO);  // keep at most one start
  if (invisible) return "no X or Wayland display answered";
  videoKept = true;
  return "";
}

bool Window::create(std::string& error) {
#ifdef __EMSCRIPTEN__
  // The page's canvas is the one surface, shown even for a scripted run, and WebGL 2 its one
  // API. A context there cannot be made again with other samples, so none are tried.
  options_.offscreen = false;
  options_.api = GlApi::Es30;
  options_.samples = options_.samples.value_or(0);
#endif
  if (options_.width < 1 || options_.height < 1) {
    error = fmt::format("window: size {}x{} is not positive", options_.width, options_.height);
    return false;
  }
  if (options_.samples && (*options_.samples < 0 || *options_.samples > 16)) {
    error = fmt::format("window: {} samples per pixel is not from 0 to 16", *options_.samples);
    return false;
  }
  // The start noDisplayReason() kept is on SDL's own choice of driver: a real window takes it
  // over, an offscreen one starts its own.
  const bool reuse = videoKept && !options_.offscreen;
  if (videoKept && !reuse) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoKept = false;
  if (options_.offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // back to SDL's choice (or the SDL_VIDEODRIVER variable)
  }
  // Touches come to us as touches; SDL's mouse copies of them are skipped by the mapper.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!reuse && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error =
        fmt::format("window: no video device ({}); use --offscreen or --headless", SDL_GetError());
    return false;
  }
  videoUp_ = true;

  // Which renderer we get is only known once a context exists. The first window stays hidden
  // until the choice is made; a GPU then gets a new one with multisampling.
  const bool choose = !options_.samples;
  if (!openSurface(options_.samples.value_or(0), !choose, error)) return false;
  if (choose) {
    const int wanted = chooseSamples(std::nullopt, rendererName());
    if (wanted > 1) {
      closeSurface();
      if (!openSurface(wanted, true, error)) return false;
    } else if (!options_.offscreen) {
      SDL_ShowWindow(window_);
    }
  }
  pinGlDriver();
  SDL_GL_SetSwapInterval(options_.vsync && !options_.offscreen ? 1 : 0);
  gamepads_ = std::make_shared<Gamepads>();
  if (!options_.offscreen) listenForServerResizes();
  refreshSize();
  reported_ = drawable_;
  return true;
}

bool Window::openSurface(int samples, bool shown, std::string& error) {
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!options_.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  flags |= shown && !options_.offscreen ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
#ifdef __EMSCRIPTEN__
  // The size asked for is the canvas's in CSS pixels; it draws at the screen's own density, and
  // keeps to it when a rotation resizes it.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  // Multisampling is a nicety: when the driver refuses it, try again without.
  for (int s : {samples, 0}) {
    requestContext(options_, s);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      SDL_GL_MakeCurrent(window_, context_);
      GLint got = 0;
      glGetIntegerv(GL_SAMPLES, &got);
      samples_ = got > 1 ? got : 0;
      return true;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (s <= 1) break;
  }
  error = fmt::format("window: no OpenGL {} context ({})",
                      options_.api == GlApi::Es30 ? "ES 3.0" : "3.3 core", SDL_GetError());
  return false;
}

void Window::closeSurface() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

Window::~Window() {
  gamepads_.reset();
  closeSurface();
  if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::glDescription() const {
  return glText(GL_VERSION) + " | " + rendererName();
}

bool isSoftwareRenderer(std::string_view renderer) noexcept {
  for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
    if (renderer.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

int chooseSamples(std::optional<int> requested, std::string_view renderer) noexcept {
  if (requested) return std::clamp(*requested, 0, 16);
  return isSoftwareRenderer(renderer) ? 0 : 4;
}

void Window::refreshSize() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // With no window manager a fullscreen switch changes only SDL's idea of the size: drawing at
  // it would fill a corner of the window. What the server says the window has wins.
  if (const auto real = realWindowSize(window_); real && (real->x != ww || real->y != wh)) {
    dw = real->x * dw / std::max(ww, 1);
    dh = real->y * dh / std::max(wh, 1);
    ww = real->x;
    wh = real->y;
  }
  drawable_ = {dw, dh};
  mapper_.setSurface({ww, wh}, drawable_);
}

void Window::windowEvent(const SDL_Event& e, WindowEvents& out) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
#ifdef __EMSCRIPTEN__
    // The page was hidden (another tab, the phone's home screen) or shown again.
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      break;
#endif
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      refreshSize();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out.quitRequested = true;
      break;
    default:
      break;
  }
}

WindowEvents Window::pumpEvents(Input& input) {
  WindowEvents out;
  const bool wasPaused = paused();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == SDL_GetWindowID(window_)) windowEvent(e, out);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        minimised_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        minimised_ = false;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!fullscreen_);
        mapper_.apply(e, input);
        break;
      case SDL_SYSWMEVENT:
        if (isServerResize(e)) refreshSize();
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        // Pressed from the event, released from the buttons held after all events: a button
        // pressed and released between two frames still pauses or taps.
        if (e.cbutton.button == Gamepads::PauseButton) input.setKey(kPauseAction, true);
        if (e.cbutton.button == Gamepads::TapButton && !tapHeld_) {
          input.press(mapper_.drawableSize() * 0.5f);
          tapHeld_ = true;
        }
        gamepads_->apply(e);
        break;
      default:
        if (!gamepads_->apply(e)) mapper_.apply(e, input);
        break;
    }
  }
  // The gamepad: its stick joins the keyboard's; its tap button holds the pointer at the centre.
  mapper_.setGamepadStick(gamepads_->leftStick());
  mapper_.updateStick(input);
  const bool tap = gamepads_->tapHeld();
  if (tap && !tapHeld_) input.press(mapper_.drawableSize() * 0.5f);
  if (!tap && tapHeld_) input.release();
  tapHeld_ = tap;
  input.setKey(kPauseAction, mapper_.pauseHeld() || gamepads_->startHeld());

  if (paused() != wasPaused) out.paused = paused();
  // Compared with what was last reported rather than per event: fullscreen and resize() read
  // the new size at once, before their own size event arrives.
  if (drawable_ != reported_) {
    out.resized = true;
    reported_ = drawable_;
  }
  return out;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  gamepads_->start();  // after the first frame: a pad is no use before it
  // An offscreen surface is never shown, so nothing makes the driver finish a frame: without
  // this, llvmpipe queues every frame's work and memory grows by megabytes a frame.
  if (options_.offscreen) glFinish();
}

void Window::setFullscreen(bool on) {
  if (options_.offscreen || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning(
        fmt::format("window: fullscreen switch failed ({}); staying as is", SDL_GetError()));
    return;
  }
  fullscreen_ = on;
  refreshSize();
}

void Window::setIcon(int width, int height, const std::uint8_t* rgba) {
  if (options_.offscreen || width < 1 || height < 1) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void Window::resize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
  refreshSize();
}

}  // namespace pounce

// Window: the SDL2 window with its OpenGL context, and the events that reach the game.
//
// A window is portrait 540x960 by default and resizable; F11 toggles fullscreen. It carries
// an OpenGL 3.3 core context (functions through libepoxy), double-buffered with depth.
// Offscreen (`--offscreen`) uses SDL's "offscreen" video driver, which makes its context with
// Mesa's EGL on the surfaceless platform (llvmpipe): the same renderer with no window and no
// X server. Nothing else needs setting: no DISPLAY, no EGL_PLATFORM.
//
// Input: pumpEvents() applies the frame's events to Input (see InputMapper and Gamepads). It
// does not drop the edges the last frame saw: Input::beginFrame() does, once a frame has run.
// Pause: the window counts as paused while it is minimised or has lost the focus (or the
// system sends the application to the background); pumpEvents() reports each change, and the
// application pauses its frame loop (FrameLoop::pause) and game time for it.
#pragma once

#include "engine/core/input.h"
#include "engine/window/gamepads.h"
#include "engine/window/input_mapper.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace pounce {

enum class GlApi {
  Core33,  ///< OpenGL 3.3 core: the game's renderer
  Es30,    ///< OpenGL ES 3.0: to check the shaders compile as phones will see them
};

struct WindowOptions {
  bool offscreen = false;  ///< no window: SDL's offscreen driver with Mesa EGL
  int width = 540;         ///< drawable width in pixels
  int height = 960;        ///< drawable height in pixels
  std::string title = "Pounce";
  bool vsync = true;  ///< wait for the display on swap (no effect offscreen)
  /// Multisampling: 0 or 1 for none, else 2..16 samples. Empty: chosen by the renderer, 4 on a
  /// GPU and none on a software rasteriser, where it would double the cost of every frame.
  std::optional<int> samples;
  GlApi api = GlApi::Core33;
};

/// What one pumpEvents() saw besides input.
struct WindowEvents {
  bool quitRequested = false;  ///< the window was closed (or the system asked to quit)
  std::optional<bool> paused;  ///< set when the pause state changed: true paused, false resumed
  bool resized = false;  ///< the drawable size changed since the last report; read drawableSize()
};

class Window {
 public:
  /// Opens the window and makes its context current; null with `error` naming what failed.
  [[nodiscard]] static std::unique_ptr<Window> open(const WindowOptions& options,
                                                    std::string& error);
  /// Why no real (not offscreen) window can open, e.g. no X or Wayland display; empty when one
  /// can, and then SDL's video stays started for the next open() to use.
  [[nodiscard]] static std::string noDisplayReason();
  /// Call once before other threads start and before the first window. With no GPU device to
  /// render on (no /dev/dri), or software rendering asked for, Mesa's software rasteriser
  /// builds machine code for each new draw state; it is told to skip optimising that code
  /// (GALLIVM_PERF=nopt, unless the environment sets GALLIVM_PERF).
  static void prepareDriver();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  /// Destroys the context: anything holding GL objects (the renderer) must be gone first.
  ~Window();

  [[nodiscard]] bool offscreen() const noexcept { return options_.offscreen; }
  /// The API the context speaks (always OpenGL ES 3.0 on the web).
  [[nodiscard]] GlApi api() const noexcept { return options_.api; }
  [[nodiscard]] glm::ivec2 drawableSize() const noexcept { return drawable_; }
  /// "OpenGL 4.5 (Core Profile) Mesa ... | llvmpipe ...": what the context runs on.
  [[nodiscard]] std::string glDescription() const;
  /// Samples per pixel of the default framebuffer (0: no multisampling).
  [[nodiscard]] int samples() const noexcept { return samples_; }

  /// Reads every pending event into `input`; the gamepad's stick and tap button too.
  WindowEvents pumpEvents(Input& input);
  /// Shows the frame drawn into the back buffer. The first one also starts the gamepads.
  void swap();

  [[nodiscard]] bool paused() const noexcept { return minimised_ || !focused_; }
  [[nodiscard]] bool fullscreen() const noexcept { return fullscreen_; }
  void setFullscreen(bool on);
  /// The window's icon: RGBA8 pixels, top row first (no effect offscreen).
  void setIcon(int width, int height, const std::uint8_t* rgba);
  /// A resize made by the program (tests, offscreen runs at another size); the next
  /// pumpEvents() reports it.
  void resize(int width, int height);

  /// The open gamepads, shared so a rumble motor can outlive this window safely.
  [[nodiscard]] const std::shared_ptr<Gamepads>& gamepads() const noexcept { return gamepads_; }
  [[nodiscard]] InputMapper& mapper() noexcept { return mapper_; }
  [[nodiscard]] SDL_Window* sdlWindow() const noexcept { return window_; }

 private:
  explicit Window(const WindowOptions& options) : options_(options) {}
  bool create(std::string& error);
  /// Makes the window and its context with `samples` (or none when the driver refuses them).
  bool openSurface(int samples, bool shown, std::string& error);
  void closeSurface();
  void refreshSize();
  void windowEvent(const SDL_Event& e, WindowEvents& out);

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoUp_ = false;
  int samples_ = 0;
  std::shared_ptr<Gamepads> gamepads_;
  InputMapper mapper_;
  glm::ivec2 drawable_{0, 0};
  glm::ivec2 reported_{0, 0};  ///< the size the last pumpEvents() reported
  bool minimised_ = false;
  bool focused_ = true;
  bool fullscreen_ = false;
  bool tapHeld_ = false;
};

/// True for the renderer strings of Mesa's software rasterisers ("llvmpipe (LLVM 15...)",
/// "softpipe", "Software Rasterizer") and SwiftShader.
[[nodiscard]] bool isSoftwareRenderer(std::string_view renderer) noexcept;
/// The samples to ask for: `requested` when given (clamped to 0..16), else 4 on a GPU and 0 on a
/// software renderer.
[[nodiscard]] int chooseSamples(std::optional<int> requested, std::string_view renderer) noexcept;

}  // namespace pounce

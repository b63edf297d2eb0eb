// EngineServices: the services and systems every run of the game has (settings store, clock,
// analytics, haptics, audio, physics, tweens, animators, interface), wired into a frame loop
// in the frame's order. The headless runner, the window and the tests all build on it.
#pragma once

#include "engine/anim/animation_system.h"
#include "engine/app/frame_loop.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pounce {

/// The stored setting for multisampling (samples per pixel, 0 to 16); a window's own choice or
/// the command line's `--msaa` goes first.
inline constexpr std::string_view kMultisamplingKey = "msaa";

struct EngineSetup {
  std::filesystem::path dataDir;  ///< holds the settings and analytics files
  AudioDeviceMode audio = AudioDeviceMode::Loopback;
  std::optional<Clock::Instant> pinnedClock;  ///< moves with game time when set
  std::uint64_t seed = 1;
  std::optional<WindowOptions> window;  ///< a window (or offscreen surface) and the renderer
  /// Work that needs none of the services (reading the scene and its assets), run on a second
  /// thread while the window and its context are made. Without a window there is nothing to
  /// overlap, so it is skipped: the load that follows reads the same files itself.
  std::function<void()> alongsideDisplay;
};

class EngineServices {
 public:
  /// Opens everything and adds the systems to `loop` after the ones it already has (input
  /// first). Null with `error` when the settings store cannot be opened. Unload the loop's
  /// scene (FrameLoop::unload) before this goes, and let the loop go after it.
  static std::unique_ptr<EngineServices> create(FrameLoop& loop, const EngineSetup& setup,
                                                std::string& error);
  ~EngineServices();
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  [[nodiscard]] SettingsStore& store() noexcept { return *store_; }
  [[nodiscard]] Clock& clock() noexcept { return clock_; }
  [[nodiscard]] Screen& screen() noexcept { return screen_; }
  [[nodiscard]] UiSystem& ui() noexcept { return *ui_; }
  [[nodiscard]] AudioDevice* audioDevice() noexcept { return audioDevice_.get(); }
  /// Null for headless runs.
  [[nodiscard]] Window* window() noexcept { return window_.get(); }
  /// For a process about to leave without tearing the scene down: commits what is pending and
  /// closes the settings file. Nothing may run a frame afterwards.
  void closeStoreForExit();
  [[nodiscard]] Renderer* renderer() noexcept { return renderer_.get(); }

  /// Reads the window's events into the input, lays the interface out for a new drawable size
  /// and pauses the frame loop while the window is minimised or without focus. Headless:
  /// reports nothing.
  WindowEvents pumpWindow();
  /// Pauses (true) or resumes the frame loop and sound, as the window losing or regaining the
  /// focus does.
  void pauseAsWindow(bool paused);
  /// Sound waits while the game is paused (Time::paused) or the window is; called each frame.
  void followPause();

 private:
  explicit EngineServices(FrameLoop& loop) : loop_(loop) {}
  template <class S, class... Args>
  S& addSystem(Args&&... args);
  bool openDisplay(const WindowOptions& options, std::string& error);
  /// The window asked for, with the stored multisampling setting when it leaves that open.
  [[nodiscard]] WindowOptions windowOptions(const WindowOptions& asked) const;

  FrameLoop& loop_;
  bool windowPaused_ = false;
  std::unique_ptr<SettingsStore> store_;
  Clock clock_;
  Screen screen_;
  std::unique_ptr<AnalyticsSink> analytics_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<AudioDevice> audioDevice_;
  // Destroyed in reverse: the interface leaves the renderer's overlays before the renderer
  // goes, and the renderer's GL objects go before the window's context.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<TweenSystem> tweens_;
  std::vector<std::unique_ptr<System>> systems_;
};

}  // namespace pounce

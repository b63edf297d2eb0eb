// LaunchOptions: what the command line asked for, checked before anything starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pounce {

enum class LaunchMode { Window, Headless, Offscreen, Check, Levels };
enum class RunUntil { Quit, Won, Lost, Ended };

struct SafeAreaRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct LaunchOptions {
  /// Longest headless run, in seconds of game time (ten minutes).
  static constexpr long long MaxSeconds = 600;
  /// Frames a second of a headless or offscreen run: its fixed frame time is 1/fps.
  static constexpr int DefaultFps = 60, MinFps = 24, MaxFps = 240;
  /// Where a headless or offscreen run's clock starts when --clock does not pin it, so that
  /// a run repeats: noon UTC on the first of June 2026.
  static constexpr const char* DefaultClock = "2026-06-01T12:00:00Z";

  LaunchMode mode = LaunchMode::Window;
  std::filesystem::path scene;      ///< empty: the bundled house
  std::optional<int> level;         ///< 1-based; stored as index level-1 before the scene loads
  std::filesystem::path input;      ///< scripted input timeline
  std::string events;               ///< "-" for stdout, a file path, or empty for none
  std::filesystem::path dataDir;    ///< empty: $XDG_DATA_HOME/pounce
  std::filesystem::path assets;     ///< empty: found next to the executable
  std::optional<long long> frames;  ///< stop after this many frames, 1 to maxFrames()
  RunUntil until = RunUntil::Quit;
  std::uint64_t seed = 1;
  std::string clock;     ///< ISO time to pin the clock at; empty: the real clock, or DefaultClock
                         ///< for a headless or offscreen run
  int fps = DefaultFps;  ///< frames a second of a headless or offscreen run
  std::filesystem::path screenshot;
  long long screenshotFrame = 1;
  std::optional<SafeAreaRect> safeArea;
  std::optional<int> width;         ///< pixels; a window defaults to 540, a headless screen to 1080
  std::optional<int> height;        ///< pixels; a window defaults to 960, a headless screen to 1920
  std::optional<int> msaa;          ///< samples per pixel; empty: the setting, else by renderer
  std::filesystem::path checkFile;  ///< for `pounce check FILE`
  std::vector<std::string> watch;   ///< node paths or component type names to trace
  int watchEvery = 1;               ///< frames between two watch events of one node
  bool json = false;                ///< `pounce levels --json`
  std::filesystem::path record;     ///< write the play as a replay here
  std::filesystem::path replay;     ///< play this replay back (headless)
  bool verbose = false;             ///< the terminal shows every log line, not only warnings

  /// Most frames of a headless or offscreen run: ten minutes at its rate.
  [[nodiscard]] long long maxFrames() const noexcept { return MaxSeconds * fps; }
};

struct ParsedCommandLine {
  std::optional<LaunchOptions> options;  ///< empty when the process should exit now
  int exitCode = 0;                      ///< 0 after --help, 2 after a usage error
  std::string message;                   ///< help text or the error, for the terminal
};

/// Parses argv. Errors name the option and what was expected.
[[nodiscard]] ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace pounce

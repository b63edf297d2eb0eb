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
  /// Longest headless run: ten minutes of game time at 60 frames a second.
  static constexpr long long MaxFrames = 60LL * 600;

  LaunchMode mode = LaunchMode::Window;
  std::filesystem::path scene;      ///< empty: the bundled house
  std::optional<int> level;         ///< 1-based; stored as index level-1 before the scene loads
  std::filesystem::path input;      ///< scripted input timeline
  std::string events;               ///< "-" for stdout, a file path, or empty for none
  std::filesystem::path dataDir;    ///< empty: $XDG_DATA_HOME/pounce
  std::filesystem::path assets;     ///< empty: found next to the executable
  std::optional<long long> frames;  ///< stop after this many frames, 1 to MaxFrames
  RunUntil until = RunUntil::Quit;
  std::uint64_t seed = 1;
  std::string clock;  ///< ISO time to pin the clock at; empty: the real clock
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
  bool verbose = false;             ///< the terminal shows every log line, not only warnings
};

struct ParsedCommandLine {
  std::optional<LaunchOptions> options;  ///< empty when the process should exit now
  int exitCode = 0;                      ///< 0 after --help, 2 after a usage error
  std::string message;                   ///< help text or the error, for the terminal
};

/// Parses argv. Errors name the option and what was expected.
[[nodiscard]] ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace pounce

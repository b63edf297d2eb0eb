#include "engine/app/launch_options.h"

#include "engine/platform/analytics.h"
#include "engine/platform/settings_store.h"
#include "engine/window/key_bindings.h"

#include "engine/core/float_chars.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>
#include <vector>

namespace pounce {
namespace {

constexpr const char* kHelpFooter = R"(
Without a verb, pounce plays: `pounce --level 3` is `pounce play --level 3`.
Headless and offscreen runs without --data-dir keep their settings in a fresh temporary
folder that is removed at exit, so they never touch the player's own save. They step a fixed
1/60 s a frame (--fps changes it) and, without --clock, their clock starts at
2026-06-01T12:00:00Z: the same input, seed and clock give the same run.

Exit codes:
  0  all went well
  1  a scripted action failed, or a screenshot, the events file or the settings could not
     be written
  2  bad input: the command line, a scene file or an input script (one report names the place)
  3  no display for the window (use --offscreen or --headless)
  4  another game is running on the same data folder
  128+N  stopped in order by signal N (SIGTERM 143, SIGINT 130, SIGHUP 129); a second
     signal ends it at once

Environment:
  XDG_DATA_HOME    the data folder is $XDG_DATA_HOME/pounce (else ~/.local/share/pounce)
  HOME             used for the data folder when XDG_DATA_HOME is unset
  POUNCE_ASSETS    the folder of the bundled assets (--assets wins over it)
  DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER   where the window opens (read by SDL)
  ALSOFT_DRIVERS   which sound system OpenAL uses (read by OpenAL Soft)

Examples:
  pounce --level 2
  pounce --headless --level 2 --frames 600 --events -
)";

// The files of the data folder, by the names their readers use.
std::string dataFilesHelp() {
  return fmt::format(
      "\nFiles, in the data folder:\n"
      "  {:<16} the saved settings and progress\n"
      "  {:<16} the analytics events, one JSON object a line\n"
      "  {:<16} the keys of the stick's directions and of pausing, e.g. {{\"pause\": [\"p\"]}}\n",
      kSettingsFileName, kAnalyticsFileName, kKeyBindingsFileName);
}

// A whole number of at least `least`. CLI11's own positive-number check would print its upper
// bound, the largest double, in full.
CLI::Validator wholeNumberFrom(long long least) {
  // CLI11 takes an empty return as accepted and other text as the error. With least 1, 7 passes, 0
  // gives "expected 1 or more, found 0" and 1.5 fails as not whole. The lambda copies least
  // because the validator outlives this call.
  return CLI::Validator(
      [least](std::string& text) -> std::string {
        long long value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
          return fmt::format("expected a whole number, found \"{}\"", text);
        }
        if (value < least) return fmt::format("expected {} or more, found {}", least, value);
        return {};
      },
      fmt::format("INT>={}", least));
}

// A verb or a request for help or the version first; anything else means "play".
bool startsWithVerb(const CLI::App& app, int argc, const char* const* argv) {
  if (argc < 2) return false;
  const std::string_view first = argv[1];
  // These requests are meant for the program as a whole; with play put in front they would go to
  // that subcommand instead.
  if (first == "-h" || first == "--help" || first == "--help-all" || first == "--version") {
    return true;
  }
  // The names come from app itself, so a new verb needs no second list here, but the subcommands
  // must be added before this function is called.
  const auto verbs =
      app.get_subcommands([first](const CLI::App* verb) { return verb->get_name() == first; });
  return !verbs.empty();
}

std::optional<SafeAreaRect> parseSafeArea(const std::string& text) {
  std::vector<float> v;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    float f = 0;
    auto [end, ec] = floatFromChars(part.data(), part.data() + part.size(), f);
    if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(f))
      return std::nullopt;
    v.push_back(f);
  }
  if (v.size() != 4 || v[2] <= 0 || v[3] <= 0 || v[0] < 0 || v[1] < 0) return std::nullopt;
  return SafeAreaRect{v[0], v[1], v[2], v[3]};
}

// A whole decimal number from lo to hi; CLI11 would saturate an overflow and read "010" as octal.
template <class I>
std::optional<I> wholeNumber(const std::string& text, I lo, I hi) {
  I v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reports an overflow through ec and takes no minus sign for an unsigned type; the
  // end check refuses trailing text such as 12x. With lo 1 and hi 36000, 010 gives 10 and 36001
  // gives nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

struct RawRunOptions {
  std::string until, safeArea;
  std::optional<std::string> frames, seed, clock, fps;
  bool headless = false, offscreen = false;
};

void addRunOptions(CLI::App& cmd, LaunchOptions& o, RawRunOptions& raw) {
  cmd.add_flag("--headless", raw.headless, "Run without a window or sound card");
  cmd.add_flag("--offscreen", raw.offscreen, "Render as the window does, into no window");
  cmd.add_option("--scene", o.scene, "Scene file to play instead of the bundled house");
  cmd.add_option("--level", o.level, "Level to play (1 = the first)")
      ->check(CLI::Range(1, 1000000));
  cmd.add_option("--input", o.input, "Scripted input timeline")->check(CLI::ExistingFile);
  cmd.add_option("--events", o.events, "Write the event stream to FILE, or - for stdout");
  cmd.add_option(
      "--data-dir", o.dataDir,
      "Folder of the settings and analytics files (headless and offscreen runs: a temporary one)");
  cmd.add_option("--assets", o.assets, "Folder of the bundled assets")
      ->check(CLI::ExistingDirectory);
  cmd.add_option("--frames", raw.frames,
                 fmt::format("Stop after N frames (1 to ten minutes: {} at 60 fps)",
                             LaunchOptions::MaxSeconds * LaunchOptions::DefaultFps));
  cmd.add_option(
      "--fps", raw.fps,
      fmt::format("Frames a second of a headless or offscreen run, {} to {} (default "
                  "{}): each frame steps 1/N s",
                  LaunchOptions::MinFps, LaunchOptions::MaxFps, LaunchOptions::DefaultFps));
  cmd.add_option("--until", raw.until, "Stop when the level is won, lost or ended")
      ->check(CLI::IsMember({"won", "lost", "ended"}));
  cmd.add_option("--seed", raw.seed, "Seed of the random generator (0 to 2^64-1)");
  cmd.add_option("--clock", raw.clock,
                 fmt::format("Pin the clock, e.g. 2026-12-23T12:00:00+01:00 (headless and "
                             "offscreen runs: {} unless given)",
                             LaunchOptions::DefaultClock));
  cmd.add_option("--screenshot", o.screenshot,
                 "Write a PNG of frame --at; the run then stops unless --frames goes on");
  cmd.add_option("--at", o.screenshotFrame, "Frame of the screenshot")->check(wholeNumberFrom(1));
  cmd.add_option("--safe-area", raw.safeArea, "Simulate a safe area X,Y,W,H in pixels");
  cmd.add_option("--width", o.width, "Screen width in pixels")->check(CLI::Range(64, 8192));
  cmd.add_option("--height", o.height, "Screen height in pixels")->check(CLI::Range(64, 8192));
  cmd.add_option("--watch", o.watch,
                 "Trace a node (its path, or a component type: the first node with one) as "
                 "watch events; repeatable");
  cmd.add_option("--watch-every", o.watchEvery, "Frames between two watch events (default 1)")
      ->check(CLI::Range(1, 1000000));
  cmd.add_option("--record", o.record,
                 "Write the play as a replay FILE (each frame's step and input) for a bug report");
  cmd.add_option("--replay", o.replay,
                 "Play a replay FILE back, frame for frame (with --headless)");
  cmd.add_flag("-v,--verbose", o.verbose,
               "Print every log line to the terminal, the game's traces too (else warnings and "
               "errors only)");
  cmd.add_option("--msaa", o.msaa, "Samples per pixel: 0 (none), 2, 4, 8 or 16")
      ->check(CLI::IsMember({0, 1, 2, 4, 8, 16}));
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  CLI::App app("Pounce: guide a house cat through the rooms of a house.", "pounce");
  app.require_subcommand(0, 1);
  app.footer(std::string(kHelpFooter) + dataFilesHelp());
  app.set_version_flag("--version", std::string("pounce ") + POUNCE_VERSION);
  LaunchOptions o;
  RawRunOptions raw;

  CLI::App* play = app.add_subcommand("play", "Play the game (the default)");
  addRunOptions(*play, o, raw);
  CLI::App* check = app.add_subcommand("check", "Check a scene file and list every problem");
  check->add_option("file", o.checkFile, "Scene file")->required();
  check->add_option("--assets", o.assets, "Folder of the bundled assets")
      ->check(CLI::ExistingDirectory);

  CLI::App* levels = app.add_subcommand("levels", "List the scene's levels");
  levels->add_option("--scene", o.scene, "Scene file instead of the bundled house");
  levels->add_flag("--json", o.json, "Print a JSON array instead of a table");
  levels->add_option("--assets", o.assets, "Folder of the bundled assets")
      ->check(CLI::ExistingDirectory);

  std::vector<const char*> args(argv, argv + argc);
  if (!startsWithVerb(app, argc, argv)) args.insert(args.begin() + (argc > 0 ? 1 : 0), "play");
  ParsedCommandLine result;
  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::CallForVersion& e) {
    result.message = e.what();
    return result;
  } catch (const CLI::CallForHelp&) {
    result.message = app.help();
    return result;
  } catch (const CLI::CallForAllHelp&) {
    result.message = app.help("", CLI::AppFormatMode::All);
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = 2;
    result.message = fmt::format("pounce: {}\nRun 'pounce --help' for the options.", e.what());
    return result;
  }

  auto fail = [&](std::string message) {
    result.exitCode = 2;
    result.message = "pounce: " + std::move(message);
    return result;
  };
  if (check->parsed()) {
    o.mode = LaunchMode::Check;
    result.options = o;
    return result;
  }
  if (levels->parsed()) {
    o.mode = LaunchMode::Levels;
    result.options = o;
    return result;
  }
  if (raw.headless && raw.offscreen) return fail("--headless and --offscreen exclude each other");
  o.mode = raw.headless    ? LaunchMode::Headless
           : raw.offscreen ? LaunchMode::Offscreen
                           : LaunchMode::Window;
  if (raw.fps) {
    if (o.mode == LaunchMode::Window)
      return fail("--fps needs --headless or --offscreen; a window runs at the display's rate");
    const auto fps = wholeNumber(*raw.fps, LaunchOptions::MinFps, LaunchOptions::MaxFps);
    if (!fps)
      return fail(fmt::format("--fps expects a whole number from {} to {}, got \"{}\"",
                              LaunchOptions::MinFps, LaunchOptions::MaxFps, *raw.fps));
    o.fps = *fps;
  }
  if (raw.frames) {
    o.frames = wholeNumber(*raw.frames, 1LL, o.maxFrames());
    if (!o.frames)
      return fail(fmt::format(
          "--frames expects a whole number from 1 to {} (ten minutes at {} fps), got \"{}\"",
          o.maxFrames(), o.fps, *raw.frames));
  }
  if (raw.seed) {
    const auto seed = wholeNumber(*raw.seed, std::uint64_t{0}, ~std::uint64_t{0});
    if (!seed)
      return fail("--seed expects a whole number from 0 to 18446744073709551615, got \"" +
                  *raw.seed + "\"");
    o.seed = *seed;
  }
  if (raw.clock) {
    if (raw.clock->empty())
      return fail("--clock expects a time such as 2026-12-23T12:00:00+01:00, got an empty text");
    o.clock = *raw.clock;
  }
  if (!raw.until.empty()) {
    o.until = raw.until == "won"    ? RunUntil::Won
              : raw.until == "lost" ? RunUntil::Lost
                                    : RunUntil::Ended;
  }
  if (!raw.safeArea.empty()) {
    o.safeArea = parseSafeArea(raw.safeArea);
    if (!o.safeArea)
      return fail("--safe-area expects X,Y,W,H: four numbers, W and H above 0, got \"" +
                  raw.safeArea + "\"");
  }
  if (!o.replay.empty()) {
    if (o.mode != LaunchMode::Headless) return fail("--replay plays back headless: add --headless");
    if (!o.input.empty() || raw.seed || raw.clock || o.level || !o.scene.empty() || o.width ||
        o.height) {
      return fail(
          "--replay carries its own input, seed, clock, level, scene and size; drop --input, "
          "--seed, --clock, --level, --scene, --width and --height");
    }
  }
  if (!o.screenshot.empty() && o.mode == LaunchMode::Headless) {
    return fail("--screenshot needs a window or --offscreen; --headless draws nothing");
  }
  result.options = o;
  return result;
}

}  // namespace pounce

// Log: one place for trace, information, warning and error lines.
// Engine lines follow "subsystem: [object path] what happened; what happens now".
// Game lines are written verbatim (their texts are part of the game's contract), as traces.
// Every line goes to the listener, which mirrors it into the event stream; the terminal shows
// only the lines at or above its threshold (warnings, unless a run asks for more).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pounce {

/// Outside text made safe for a one-line report: control characters and NULs become escapes
/// (\n, \t, \r, \x00...), so a line never breaks or ends early. Optionally in double quotes.
[[nodiscard]] std::string printable(std::string_view text, bool quoted = false);
/// `text` printable and in double quotes, as messages name files, keys and paths.
[[nodiscard]] inline std::string inQuotes(std::string_view text) {
  return printable(text, true);
}

}  // namespace pounce

namespace pounce::log {

enum class Level { Debug, Info, Warning, Error };

/// Receives every line after it is written; one listener at a time (the engine's event stream).
using Listener = std::function<void(Level, std::string_view text)>;

void write(Level level, std::string_view text);
/// The game's own trace lines ("Cat", "Right 0.14"): kept, but quiet on the terminal.
inline void debug(std::string_view text) {
  write(Level::Debug, text);
}
inline void info(std::string_view text) {
  write(Level::Info, text);
}
inline void warning(std::string_view text) {
  write(Level::Warning, text);
}
inline void error(std::string_view text) {
  write(Level::Error, text);
}

/// Installs the listener; pass an empty function to remove it.
void setListener(Listener listener);
/// When false, lines reach only the listener (headless runs keep stdout for events).
void setConsole(bool enabled);
/// The least level the terminal shows (Warning until set); quieter lines reach the listener only.
void setConsoleThreshold(Level least);

[[nodiscard]] std::string_view levelName(Level level) noexcept;

}  // namespace pounce::log

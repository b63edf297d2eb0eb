/*
 * Turns outside text into one-line form and sends log lines to the terminal and the listener. The
 * settings live in one State shared by the process; write() checks them for each line under a
 * lock, so lines from two threads do not mix.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include <mutex>
#include <string>

namespace pounce {

std::string printable(std::string_view text, bool quoted) {
  std::string out;
  out.reserve(text.size() + 2);
  if (quoted) out += '"';
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 reads as -61 and would pass the test for
    // control characters below; unsigned, it is 195 and is kept.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  if (quoted) out += '"';
  return out;
}

}  // namespace pounce

namespace pounce::log {
namespace {

struct State {
  Listener listener;
  bool console = true;
  Level consoleThreshold = Level::Warning;
  std::shared_ptr<spdlog::logger> logger;
};

State& state() {
  static State s;
  return s;
}

// Made at the first line written rather than at start-up, which most runs write none in.
spdlog::logger& consoleLogger(State& s) {
  if (!s.logger) {
    s.logger = spdlog::stderr_color_mt("pounce");
    s.logger->set_pattern("%^%l%$ %v");
    // spdlog starts a logger at info, which would drop debug lines that consoleThreshold had let
    // through.
    s.logger->set_level(spdlog::level::debug);
  }
  return *s.logger;
}

}  // namespace

void write(Level level, std::string_view text) {
  State& s = state();
  // Start-up reads the scene on a second thread; its lines wait their turn.
  static std::recursive_mutex mutex;
  // The listener runs under this lock, so it may write a line itself: the same thread can lock
  // again, where a plain mutex would deadlock.
  const std::lock_guard<std::recursive_mutex> lock(mutex);
  if (s.console && level >= s.consoleThreshold) {
    spdlog::logger& logger = consoleLogger(s);
    switch (level) {
      case Level::Debug:
        // Passed as an argument, not as the format, so braces in the text are printed as they are.
        logger.debug("{}", text);
        break;
      case Level::Info:
        logger.info("{}", text);
        break;
      case Level::Warning:
        logger.warn("{}", text);
        break;
      case Level::Error:
        logger.error("{}", text);
        break;
    }
  }
  if (s.listener) s.listener(level, text);
}

void setListener(Listener listener) {
  state().listener = std::move(listener);
}
void setConsole(bool enabled) {
  state().console = enabled;
}
void setConsoleThreshold(Level least) {
  state().consoleThreshold = least;
}

std::string_view levelName(Level level) noexcept {
  switch (level) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "info";
}

}  // namespace pounce::log

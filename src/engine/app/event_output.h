// EventOutput: where a run's event stream goes (a file, stdout, or nowhere), one JSON per line.
#pragma once

#include "engine/core/events.h"

#include <cstdio>
#include <memory>
#include <string>

namespace pounce {

class EventOutput {
 public:
  /// "-" writes to stdout, any other text is a file (made anew), empty writes nothing.
  [[nodiscard]] bool open(const std::string& target, std::string& error);
  /// Writes every event line; the first failed write stops the writing and is kept for finish().
  void attach(EventStream& events);
  /// Flushes and closes; false with `error` (once) when any write failed, a full disk included.
  [[nodiscard]] bool finish(std::string& error);
  [[nodiscard]] bool toStdout() const noexcept { return toStdout_; }
  /// Writes out what is buffered.
  void flush();
  ~EventOutput();
  EventOutput() = default;
  EventOutput(const EventOutput&) = delete;
  EventOutput& operator=(const EventOutput&) = delete;

 private:
  std::string target_;
  std::FILE* file_ = nullptr;
  bool toStdout_ = false;
  int writeError_ = 0;  // errno of the first failed write
};

}  // namespace pounce

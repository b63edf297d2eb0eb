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
  void attach(EventStream& events);
  [[nodiscard]] bool toStdout() const noexcept { return toStdout_; }
  /// Writes out what is buffered.
  void flush();
  ~EventOutput();

 private:
  std::FILE* file_ = nullptr;
  bool toStdout_ = false;
};

}  // namespace pounce

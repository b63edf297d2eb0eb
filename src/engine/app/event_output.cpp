#include "engine/app/event_output.h"

#include <cerrno>
#include <cstring>

namespace pounce {

bool EventOutput::open(const std::string& target, std::string& error) {
  if (target.empty()) return true;
  if (target == "-") {
    file_ = stdout;
    toStdout_ = true;
    return true;
  }
  file_ = std::fopen(target.c_str(), "w");
  if (!file_) {
    error = "app: events file " + target + " cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

void EventOutput::attach(EventStream& events) {
  if (!file_) return;
  events.addSink([f = file_](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
  });
}

void EventOutput::flush() {
  if (file_) std::fflush(file_);
}

EventOutput::~EventOutput() {
  if (file_ && !toStdout_) std::fclose(file_);
  if (toStdout_) std::fflush(stdout);
}

}  // namespace pounce

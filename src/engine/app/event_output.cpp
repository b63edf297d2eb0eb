#include "engine/app/event_output.h"

#include "engine/platform/output_file.h"

#include <cerrno>
#include <cstring>

namespace pounce {

bool EventOutput::open(const std::string& target, std::string& error) {
  if (target.empty()) return true;
  target_ = target;
  if (target == "-") {
    file_ = stdout;
    toStdout_ = true;
    return true;
  }
  OpenedOutput opened = openOutput(target, OutputOpen::Truncate);
  file_ = opened.file;
  if (!file_) {
    error = "app: events file " + target + " cannot be written (" + opened.error + ")";
    return false;
  }
  return true;
}

void EventOutput::attach(EventStream& events) {
  if (!file_) return;
  events.addSink([this](const std::string& line) {
    if (!file_ || writeError_ != 0) return;  // closed by finish(), or already failed
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fputc('\n', file_) == EOF) {
      writeError_ = errno != 0 ? errno : EIO;
    }
  });
}

void EventOutput::flush() {
  if (file_) std::fflush(file_);
}

bool EventOutput::finish(std::string& error) {
  if (!file_) return true;
  // A full disk often shows only when the buffer is flushed or the file closed.
  errno = 0;
  if (std::fflush(file_) != 0 && writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
  if (!toStdout_ && std::fclose(file_) != 0 && writeError_ == 0) writeError_ = errno;
  file_ = nullptr;
  if (writeError_ == 0) return true;
  error = "app: events file " + (toStdout_ ? std::string("(stdout)") : target_) +
          " could not be written (" + std::strerror(writeError_) + "); events are missing";
  return false;
}

EventOutput::~EventOutput() {
  std::string ignored;
  (void)finish(ignored);  // a run reports its failure before the output goes away
}

}  // namespace pounce

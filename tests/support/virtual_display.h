// A private X server (Xvfb) with no window manager, for what a window does on a real display.
#pragma once

#include <sys/types.h>

#include <string>

namespace pounce::testing {

class VirtualDisplay {
 public:
  /// Starts Xvfb with one screen of `width` x `height`; name() is empty when it could not start
  /// (Xvfb is not installed, or it did not answer within ten seconds).
  VirtualDisplay(int width, int height);
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay();

  /// ":N", for DISPLAY.
  [[nodiscard]] const std::string& name() const noexcept { return name_; }

 private:
  /// Starts a server on display `number`; true once it accepts clients.
  bool start(int number, const std::string& screen);

  pid_t server_ = -1;
  std::string name_;
};

}  // namespace pounce::testing

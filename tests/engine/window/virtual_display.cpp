/*
 * Runs a private Xvfb server as a child process, reads the display number it picked from a pipe,
 * and ends it with the object. The name stays empty if no number arrives, and callers must check
 * for that.
 */
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace pounce::testing {

VirtualDisplay::VirtualDisplay(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(ready[1]);
  server_ = fork();
  if (server_ == 0) {
    // Xvfb writes the display number it took to the pipe once it accepts clients.
    close(ready[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    // Reached only if exec failed; _exit skips the exit handlers copied from the parent.
    _exit(127);
  }
  // With this end left open, read would never see the end of the pipe if the child died.
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  while (server_ > 0 && poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  // Reaps the child so that no zombie remains.
  waitpid(server_, nullptr, 0);
}

}  // namespace pounce::testing

#include "support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace pounce::testing {

VirtualDisplay::VirtualDisplay(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Each test process takes display numbers of its own, far above the ones a desktop or
  // `-displayfd` hands out: a server that another test is shutting down at the same moment
  // can then never take this server's sockets away with its own.
  const int first = 1000 + int(getpid() % 20000) * 3;
  for (int attempt = 0; attempt < 3 && name_.empty(); ++attempt) {
    if (start(first + attempt, screen)) name_ = ":" + std::to_string(first + attempt);
  }
}

bool VirtualDisplay::start(int number, const std::string& screen) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return false;
  const std::string fd = std::to_string(ready[1]);
  std::vector<std::string> words = {
      "Xvfb", ":" + std::to_string(number), "-displayfd", fd, "-nolisten", "tcp", "-screen", "0",
      screen};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, ready[1], ready[1]);  // kept open across the exec
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&server_, "Xvfb", &files, nullptr, argv.data(), environ) != 0) server_ = -1;
  posix_spawn_file_actions_destroy(&files);
  close(ready[1]);
  // Xvfb writes the display number to the pipe once it accepts clients; a server that could
  // not take the number ends and closes the pipe instead.
  std::string answer;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  while (server_ > 0 && poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') {
    answer += c;
  }
  close(ready[0]);
  if (server_ > 0 && answer == std::to_string(number)) return true;
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  server_ = -1;
  return false;
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

}  // namespace pounce::testing

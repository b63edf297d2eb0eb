/*
 * Starts the executable without a shell, so the stored process id is the game's own and signals
 * reach it directly. While that id is positive the child has not been reaped; wait() reaps it and
 * sets the id to -1, after which the other methods leave it alone. Error output goes to a file
 * that wait() reads once the game has ended.
 */
#include "support/spawned_pounce.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace pounce::testing {

SpawnedPounce::SpawnedPounce(const std::vector<std::string>& args, const TempFolder& scratch,
                             const std::vector<std::string>& environment) {
  static int counter = 0;
  errFile_ = scratch.path() / ("spawned-err" + std::to_string(counter++));
  std::vector<std::string> words = {POUNCE_EXECUTABLE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `words`, so that list must not change until the spawn
  // is done. The null pointer marks the end.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  std::vector<char*> envp;
  // The test's variables go before the inherited ones, so a lookup that takes the first match
  // finds them when a name occurs twice.
  for (std::string& v : variables) envp.push_back(v.data());
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The error number is the return value here; errno is not used.
  const int failed = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) throw std::runtime_error("pounce could not be started");
}

// SIGKILL cannot be caught, so the waitpid after it does not hang on a game that ignores signals,
// and it leaves no zombie.
SpawnedPounce::~SpawnedPounce() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

bool SpawnedPounce::running() const {
  if (pid_ <= 0) return false;
  // Zeroed first: with WNOHANG a child that still runs gives success and leaves si_pid at 0.
  siginfo_t info{};
  // Looked at without reaping it: wait() still reads how it ended.
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

bool SpawnedPounce::waitForFile(const std::filesystem::path& file, std::chrono::seconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    // Looked for before the process, so a file left by a game that has already ended still counts.
    if (std::filesystem::exists(file)) return true;
    if (!running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void SpawnedPounce::signal(int number) const {
  // The check matters after wait(): kill with -1 would signal every process the test may reach.
  if (pid_ > 0) ::kill(pid_, number);
}

SpawnedPounce::End SpawnedPounce::wait() {
  End end;
  int status = 0;
  if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.killedBy = WTERMSIG(status);
  }
  // The system may give a reaped id to another process, so it is forgotten here.
  pid_ = -1;
  std::ifstream in(errFile_);
  std::stringstream text;
  text << in.rdbuf();
  end.err = text.str();
  return end;
}

}  // namespace pounce::testing

// The real pounce executable started in the background, for what happens to a game while it
// runs: signals, a second game on its data folder, a reader of its events that goes away.
#pragma once

#include "support/temp_folder.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace pounce::testing {

class SpawnedPounce {
 public:
  /// Starts `pounce ARGS...` with stdin from /dev/null and stderr into a file of `scratch`;
  /// `environment` ("NAME=VALUE") is added to the test's own.
  SpawnedPounce(const std::vector<std::string>& args, const TempFolder& scratch,
                const std::vector<std::string>& environment = {});
  /// Kills the game if it still runs.
  ~SpawnedPounce();
  SpawnedPounce(const SpawnedPounce&) = delete;
  SpawnedPounce& operator=(const SpawnedPounce&) = delete;

  /// Waits until `file` exists (false when the game ended or the time ran out first).
  bool waitForFile(const std::filesystem::path& file,
                   std::chrono::seconds timeout = std::chrono::seconds(60));
  void signal(int number) const;
  /// Still running (not yet ended).
  [[nodiscard]] bool running() const;

  struct End {
    int exitCode = -1;  ///< when it exited
    int killedBy = 0;   ///< the signal that ended it, when one did
    std::string err;    ///< what it wrote to stderr
  };
  /// Waits for the game to end.
  End wait();

 private:
  pid_t pid_ = -1;
  std::filesystem::path errFile_;
};

}  // namespace pounce::testing

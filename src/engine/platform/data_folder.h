// DataFolder: where the game keeps its files (settings, analytics log).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace pounce {

struct DataFolder {
  std::filesystem::path path;  ///< absolute, exists and is a folder when `error` is empty
  std::string error;           ///< names the folder and the reason; empty on success
  explicit operator bool() const noexcept { return error.empty(); }
};

/// Resolves and creates the data folder: `overrideDir` when given (--data-dir), otherwise
/// $XDG_DATA_HOME/pounce when that is an absolute path, otherwise $HOME/.local/share/pounce.
[[nodiscard]] DataFolder resolveDataFolder(const std::optional<std::filesystem::path>& overrideDir);

/// Keeps a data folder for one running game: each game loads the store once and writes its own
/// view back, so a second game on the same folder would silently undo the first one's writes.
/// The lock is an advisory lock on the folder itself; it goes with the process, however it ends.
class DataFolderLock {
 public:
  struct Taken {
    std::unique_ptr<DataFolderLock> lock;  ///< null when not taken
    bool inUse = false;                    ///< another game holds the folder
    /// Names the folder and the reason; without `inUse`, the folder cannot be locked at all (a
    /// file system without locks) and may still be used unlocked.
    std::string error;
  };
  [[nodiscard]] static Taken take(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

/// A fresh folder under the system's temp folder for the files of one run that must leave a
/// player's save alone (headless and offscreen runs); removed, with everything in it, when this
/// goes.
class ScratchDataFolder {
 public:
  /// Null, with `error` naming the temp folder, when none can be made.
  static std::unique_ptr<ScratchDataFolder> create(std::string& error);
  ~ScratchDataFolder();
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

 private:
  explicit ScratchDataFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace pounce

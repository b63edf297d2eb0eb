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

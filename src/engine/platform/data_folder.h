// DataFolder: where the game keeps its files (settings, analytics log).
#pragma once

#include <filesystem>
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

}  // namespace pounce

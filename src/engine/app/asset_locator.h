// Finds the bundled assets folder: --assets, else $POUNCE_ASSETS, else beside the executable
// in the build tree, else where an install puts it (the data folder CMake configured).
#pragma once

#include <filesystem>
#include <string>

namespace pounce {

struct AssetFolder {
  std::filesystem::path path;
  std::string error;  ///< set when no folder was found; lists where it looked
  explicit operator bool() const noexcept { return error.empty(); }
};

/// `marker` is a file every assets folder holds (the bundled scene).
[[nodiscard]] AssetFolder findAssets(const std::filesystem::path& override,
                                     const std::string& marker);

}  // namespace pounce

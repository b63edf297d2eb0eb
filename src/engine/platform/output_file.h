// Opening a file the game writes to without ever waiting on it: a FIFO with no reader would
// otherwise block the open, and with it the whole start.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace pounce {

enum class OutputOpen {
  Truncate,      ///< made anew; a FIFO or a device is written as it is
  AppendRegular  ///< appended to; anything but a regular file is refused
};

struct OpenedOutput {
  std::FILE* file = nullptr;  ///< blocking from here on; the caller closes it
  std::string error;          ///< why it could not be opened, when `file` is null
};

[[nodiscard]] OpenedOutput openOutput(const std::filesystem::path& path, OutputOpen how);

}  // namespace pounce

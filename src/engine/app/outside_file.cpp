/*
 * Loads a whole file into memory under a byte limit, refusing anything but a regular file. The
 * result is an error text, empty on success, and the content goes to the caller's string.
 */
#include "engine/app/outside_file.h"

#include <fmt/format.h>

#include <fstream>

namespace pounce {

std::string readOutsideFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                            const std::string& what, std::string& text) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // Checked before opening, because opening a pipe can block. A missing file passes here and is
  // reported by the failed open below.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return file.string() + ": expected " + what + " file, found " +
           (fs::is_directory(status) ? "a folder" : "something that is not a file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot be read";
  // One byte over the limit is asked for: exactly maxBytes bytes pass, while one more shows the
  // file is too large without reading the rest.
  text.assign(static_cast<std::size_t>(maxBytes) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > maxBytes) {
    return fmt::format("{}: expected {} of at most {} bytes, found a larger file", file.string(),
                       what, maxBytes);
  }
  return {};
}

}  // namespace pounce

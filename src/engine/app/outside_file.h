// Reading a file that comes from outside (an input script, a replay): a regular file, not too
// large, read whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pounce {

/// Reads `file` into `text`; on failure returns the report ("FILE: expected WHAT of at most N
/// bytes, found a larger file"), else an empty text. A device or a pipe is refused: it could grow
/// without end or block forever.
[[nodiscard]] std::string readOutsideFile(const std::filesystem::path& file,
                                          std::uintmax_t maxBytes, const std::string& what,
                                          std::string& text);

}  // namespace pounce

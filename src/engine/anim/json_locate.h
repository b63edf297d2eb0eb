// Finding where a value sits in JSON text, so that file errors can name a line.
// A small scanner of its own: it walks the text along a path of keys and array indices.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pounce::anim_detail {

/// The 1-based line where the value at `path` starts in `text` (each segment an object key or
/// an array index); the line of the deepest part of the path that exists; nullopt when the
/// text cannot be scanned.
[[nodiscard]] std::optional<int> lineOf(std::string_view text,
                                        const std::vector<std::string>& path);

}  // namespace pounce::anim_detail

// Value: the one argument a by-name call may carry (a number, a switch or a text).
#pragma once

#include <string>
#include <variant>

namespace pounce {

using Value = std::variant<std::monostate, double, bool, std::string>;

/// "none", "number", "bool" or "text": how the argument reads in error messages.
[[nodiscard]] inline const char* valueKind(const Value& v) noexcept {
  switch (v.index()) {
    case 1:
      return "number";
    case 2:
      return "bool";
    case 3:
      return "text";
    default:
      return "none";
  }
}

}  // namespace pounce

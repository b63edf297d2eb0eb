// Value: the one argument a by-name call may carry (a number, a switch, a text or a node).
#pragma once

#include "engine/core/ref.h"

#include <string>
#include <variant>

namespace pounce {

class Node;

using Value = std::variant<std::monostate, double, bool, std::string, Ref<Node>>;

/// "none", "number", "bool" or "text": how the argument reads in error messages.
[[nodiscard]] inline const char* valueKind(const Value& v) noexcept {
  switch (v.index()) {
    case 1:
      return "number";
    case 2:
      return "bool";
    case 3:
      return "text";
    case 4:
      return "node";
    default:
      return "none";
  }
}

}  // namespace pounce

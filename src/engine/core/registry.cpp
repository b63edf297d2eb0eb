/*
 * Builds one comma-separated string of the registered names; an empty registry gives an empty
 * string.
 */
#include "engine/core/registry.h"

namespace pounce {

std::string ComponentRegistry::names() const {
  std::string out;
  for (const auto& [name, entry] : entries_) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

}  // namespace pounce

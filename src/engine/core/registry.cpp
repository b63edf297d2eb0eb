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

std::vector<AddComponentType>& selfRegisteredTypes() {
  // Filled during static initialisation, from any file, so built on first use.
  static std::vector<AddComponentType> types;
  return types;
}

void addSelfRegisteredTypes(ComponentRegistry& registry) {
  for (AddComponentType add : selfRegisteredTypes()) add(registry);
}

}  // namespace pounce

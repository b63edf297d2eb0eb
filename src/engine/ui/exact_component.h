// exactComponent<T>(node): a node's live component of the final class T, found by comparing
// reflected types instead of casting. The interface asks every frame for every node's rect
// transform, image and text; a dynamic_cast that misses costs a compare of type names.
#pragma once

#include "engine/core/node.h"
#include "engine/core/reflect.h"

#include <type_traits>

namespace pounce {

template <class T>
[[nodiscard]] T* exactComponent(const Node& node) {
  static_assert(std::is_final_v<T>, "only a final class is matched by its exact type");
  const TypeInfo& type = typeInfoOf<T>();
  for (const auto& c : node.components()) {
    if (&c->typeInfo() == &type && c->alive()) return static_cast<T*>(c.get());
  }
  return nullptr;
}

}  // namespace pounce

// Prefab: a template that builds a fresh copy of a node tree into a scene (a hit effect,
// a cash item). The scene module makes them from template files.
#pragma once

#include <string>

namespace pounce {

class Node;
class Scene;

class Prefab {
 public:
  virtual ~Prefab() = default;
  /// Builds a copy under `parent` (the scene root when nullptr); its components wake at once.
  virtual Node& instantiate(Scene& scene, Node* parent) const = 0;
  [[nodiscard]] virtual const std::string& name() const = 0;
};

}  // namespace pounce

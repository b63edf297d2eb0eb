// SceneBuilder: turns node descriptions into nodes and components of a scene. Every node and
// component is made first, then every field is assigned through its reflected FieldInfo, so a
// reference may name any node of the load. The new top nodes are held inactive until
// `activate`, so no component wakes on a half-built tree, even in a live scene.
#pragma once

#include "engine/scene/build_context.h"
#include "engine/scene/node_description.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace pounce {

class Component;

class SceneBuilder {
 public:
  /// Problems found while building are added to `problems`.
  SceneBuilder(Scene& scene, const ComponentRegistry& registry, AssetLibrary& assets,
               std::vector<SceneProblem>& problems);
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  /// Builds the nodes under `parent` (the scene's top when nullptr); returns the new top nodes.
  const std::vector<Node*>& build(std::span<const NodeDescription> descriptions, Node* parent);
  /// Runs the after-build checks of the components built so far (see Reflector::checkBuilt).
  void runBuiltChecks();
  /// Sets the top nodes' own active flags: their components wake now if the scene is live.
  void activate();

 private:
  struct Pending {
    Component* component;
    const ComponentDescription* description;
  };

  Node& create(const NodeDescription& description, Node* parent, bool top);
  template <class T>
  bool read(const std::optional<WrittenValue>& value, Node& node, T& out);
  void assignFields(const Pending& pending);

  Scene& scene_;
  const ComponentRegistry& registry_;
  std::vector<Node*> top_;
  std::vector<bool> topActive_;
  std::unordered_map<int, Node*> byId_;
  std::vector<Pending> pending_;
  std::vector<Pending> checks_;  // components whose type checks itself after the build
  BuildContext ctx_;
};

}  // namespace pounce

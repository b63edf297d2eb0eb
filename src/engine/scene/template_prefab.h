// TemplatePrefab: a Prefab made from a checked template file. Each copy is built from the
// template's node descriptions into a live scene; its components wake once the whole copy
// exists and every field is set.
#pragma once

#include "engine/core/prefab.h"
#include "engine/scene/node_description.h"

namespace pounce {

class AssetLibrary;
class ComponentRegistry;

class TemplatePrefab final : public Prefab {
 public:
  /// The registry and the library must outlive every copy made.
  TemplatePrefab(NodeDescription description, const ComponentRegistry& registry,
                 AssetLibrary& assets)
      : description_(std::move(description)), registry_(&registry), assets_(&assets) {}

  Node& instantiate(Scene& scene, Node* parent) const override;
  [[nodiscard]] const std::string& name() const override { return description_.name; }
  [[nodiscard]] const NodeDescription& description() const noexcept { return description_; }

 private:
  NodeDescription description_;
  const ComponentRegistry* registry_;
  AssetLibrary* assets_;
};

}  // namespace pounce

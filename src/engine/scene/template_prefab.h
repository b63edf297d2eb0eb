// TemplatePrefab: a Prefab made from a checked template file. Each copy is built from the
// template's node descriptions into a live scene; its components wake once the whole copy
// exists and every field is set.
#pragma once

#include "engine/core/prefab.h"
#include "engine/scene/node_spec.h"

namespace pounce {

class AssetLibrary;
class ComponentRegistry;

class TemplatePrefab final : public Prefab {
 public:
  /// The registry and the library must outlive every copy made.
  TemplatePrefab(NodeSpec spec, const ComponentRegistry& registry, AssetLibrary& assets)
      : spec_(std::move(spec)), registry_(&registry), assets_(&assets) {}

  Node& instantiate(Scene& scene, Node* parent) const override;
  [[nodiscard]] const std::string& name() const override { return spec_.name; }
  [[nodiscard]] const NodeSpec& spec() const noexcept { return spec_; }

 private:
  NodeSpec spec_;
  const ComponentRegistry* registry_;
  AssetLibrary* assets_;
};

}  // namespace pounce

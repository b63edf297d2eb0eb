// BuildContext: the FieldContext the scene builder hands to reflected fields. Over what a
// DocumentContext does (problems where the value was written, assets through the asset
// library), it resolves node paths from the node holding the field and loads templates.
// It is also what components' after-build checks report through.
#pragma once

#include "engine/scene/document_context.h"
#include "engine/scene/node_description.h"

#include <string>
#include <vector>

namespace pounce {

class AssetLibrary;
class ComponentRegistry;
class Scene;

class BuildContext final : public DocumentContext, public CheckContext {
 public:
  /// `top` is the list of new top nodes absolute paths start from; it must outlive the context.
  BuildContext(Scene& scene, const ComponentRegistry& registry, AssetLibrary& assets,
               std::vector<SceneProblem>& problems, const std::vector<Node*>& top)
      : DocumentContext(&assets, problems), scene_(scene), registry_(registry), top_(top) {}

  /// Points the context at a value: where it was written, the node its paths start from, and
  /// the root of the template copy they may not leave (nullptr: the whole scene).
  void at(const WrittenValue& value, Node* from, const Node* frame);

  /// One problem list for field values and after-build checks alike.
  void error(std::string_view expected, std::string_view found) override {
    DocumentContext::error(expected, found);
  }
  Node* resolveNode(std::string_view path) override;
  std::shared_ptr<const Prefab> loadPrefab(std::string_view path) override;
  std::shared_ptr<void> findAsset(std::type_index type, std::string_view path,
                                  std::string& why) override;

 private:
  Scene& scene_;
  const ComponentRegistry& registry_;
  const std::vector<Node*>& top_;
  Node* from_ = nullptr;
  const Node* frame_ = nullptr;
};

}  // namespace pounce

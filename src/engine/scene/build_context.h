// BuildContext: the FieldContext the scene builder hands to reflected fields. It knows where
// the value being assigned was written, records problems there, resolves node paths from the
// node holding the field, and loads assets and templates through the asset library.
#pragma once

#include "engine/core/field_context.h"
#include "engine/scene/node_description.h"

#include <string>
#include <vector>

namespace pounce {

class AssetLibrary;
class ComponentRegistry;
class Scene;

class BuildContext final : public FieldContext {
 public:
  /// `top` is the list of new top nodes absolute paths start from; it must outlive the context.
  BuildContext(Scene& scene, const ComponentRegistry& registry, AssetLibrary& assets,
               std::vector<SceneProblem>& problems, const std::vector<Node*>& top)
      : scene_(scene), registry_(registry), assets_(assets), problems_(problems), top_(top) {}

  /// Points the context at a value: where it was written, the node its paths start from, and
  /// the root of the template copy they may not leave (nullptr: the whole scene).
  void at(const WrittenValue& value, Node* from, const Node* frame);

  void error(std::string_view expected, std::string_view found) override;
  void push(std::string_view segment) override;
  void pop() override;
  Node* resolveNode(std::string_view path) override;
  std::shared_ptr<void> loadAsset(std::type_index type, std::string_view path) override;
  std::shared_ptr<const Prefab> loadPrefab(std::string_view path) override;

 private:
  Scene& scene_;
  const ComponentRegistry& registry_;
  AssetLibrary& assets_;
  std::vector<SceneProblem>& problems_;
  const std::vector<Node*>& top_;
  const JsonDocument* doc_ = nullptr;
  std::string pointer_;
  std::vector<std::size_t> marks_;
  Node* from_ = nullptr;
  const Node* frame_ = nullptr;
};

}  // namespace pounce

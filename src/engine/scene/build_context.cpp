/*
 * Serves the lookups a field makes while it is being read: nodes, assets and prefabs. `at` must be
 * called before each value, because node paths start from the node it sets and problems are
 * reported at the place it sets.
 */
#include "engine/scene/build_context.h"

#include "engine/core/scene.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/node_paths.h"
#include "engine/scene/template_cache.h"

namespace pounce {

void BuildContext::at(const WrittenValue& value, Node* from, const Node* frame) {
  DocumentContext::at(*value.at.doc, value.at.pointer);
  from_ = from;
  frame_ = frame;
}

Node* BuildContext::resolveNode(std::string_view path) {
  std::string why;
  Node* node = resolveNodePath(path, from_, frame_, top_, why);
  if (!node) error("the path of a node", why);
  return node;
}

std::shared_ptr<void> BuildContext::findAsset(std::type_index type, std::string_view path,
                                              std::string& why) {
  return assets_->load(type, path, why);
}

std::shared_ptr<const Prefab> BuildContext::loadPrefab(std::string_view path) {
  std::string why;
  // With a null prefab and an empty `why` nothing is added here; the cache has `problems_` to
  // report into directly.
  auto prefab = assets_->templates().prefab(path, registry_, scene_.services(), problems_, why);
  if (!prefab && !why.empty()) error("the path of a template file in the assets folder", why);
  return prefab;
}

}  // namespace pounce

#include "engine/scene/build_context.h"

#include "engine/core/scene.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/node_paths.h"
#include "engine/scene/template_cache.h"

namespace pounce {

void BuildContext::at(const WrittenValue& value, Node* from, const Node* frame) {
  doc_ = value.at.doc.get();
  pointer_ = value.at.pointer;
  marks_.clear();
  from_ = from;
  frame_ = frame;
}

void BuildContext::error(std::string_view expected, std::string_view found) {
  problems_.push_back(doc_->problem(pointer_, std::string(expected), std::string(found)));
}

void BuildContext::push(std::string_view segment) {
  marks_.push_back(pointer_.size());
  appendPointer(pointer_, segment);
}

void BuildContext::pop() {
  if (marks_.empty()) return;
  pointer_.resize(marks_.back());
  marks_.pop_back();
}

Node* BuildContext::resolveNode(std::string_view path) {
  std::string why;
  Node* node = resolveNodePath(path, from_, frame_, top_, why);
  if (!node) error("the path of a node", why);
  return node;
}

std::shared_ptr<void> BuildContext::loadAsset(std::type_index type, std::string_view path) {
  std::string why;
  std::shared_ptr<void> asset = assets_.load(type, path, why);
  if (!asset) error("the path of " + assets_.kindName(type) + " in the assets folder", why);
  return asset;
}

std::shared_ptr<const Prefab> BuildContext::loadPrefab(std::string_view path) {
  std::string why;
  auto prefab = assets_.templates().prefab(path, registry_, scene_.services(), problems_, why);
  if (!prefab && !why.empty()) error("the path of a template file in the assets folder", why);
  return prefab;
}

}  // namespace pounce

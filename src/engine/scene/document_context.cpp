/*
 * Keeps one JSON pointer in step with a reader walking a document and turns each mismatch it
 * reports into a problem at that pointer. Call at() first, because error() uses the document
 * stored there; after that, each push() is undone by one pop().
 */
#include "engine/scene/document_context.h"

#include "engine/core/log.h"
#include "engine/scene/asset_library.h"

#include <fmt/format.h>

namespace pounce {

void DocumentContext::at(const JsonDocument& doc, std::string pointer) {
  doc_ = &doc;
  pointer_ = std::move(pointer);
  marks_.clear();
}

void DocumentContext::error(std::string_view expected, std::string_view found) {
  problems_.push_back(doc_->problem(pointer_, std::string(expected), std::string(found)));
}

void DocumentContext::push(std::string_view segment) {
  // The old length is saved, not the segment, because escaping can lengthen what is appended:
  // "a/b" adds the five characters "/a~1b".
  marks_.push_back(pointer_.size());
  appendPointer(pointer_, segment);
}

void DocumentContext::pop() {
  // An unmatched pop leaves the pointer at the value given to at().
  if (marks_.empty()) return;
  pointer_.resize(marks_.back());
  marks_.pop_back();
}

Node* DocumentContext::resolveNode(std::string_view path) {
  error("no node reference (an asset file cannot name scene nodes)", inQuotes(path));
  return nullptr;
}

std::shared_ptr<void> DocumentContext::loadAsset(std::type_index type, std::string_view path) {
  if (!assets_) {
    error("no asset file reference here", inQuotes(path));
    return nullptr;
  }
  std::string why;
  std::shared_ptr<void> asset = assets_->load(type, path, why);
  if (!asset) error("the path of " + assets_->kindName(type) + " in the assets folder", why);
  return asset;
}

std::shared_ptr<const Prefab> DocumentContext::loadPrefab(std::string_view path) {
  error("no template reference here", inQuotes(path));
  return nullptr;
}

std::string problemLines(const std::vector<SceneProblem>& problems) {
  std::string out = LoadReport{problems}.text();
  if (!out.empty()) out.pop_back();  // the last line's newline
  return out;
}

}  // namespace pounce

// DocumentContext: the FieldContext for values read from a JsonDocument. Problems are recorded
// at the current JSON pointer with the document's line and column, in the scene's report form;
// asset paths load through the asset library. An asset file names no scene nodes and no
// templates, so those are problems here (the scene builder's context adds them).
#pragma once

#include "engine/core/field_context.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/json_document.h"
#include "engine/scene/load_report.h"

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace pounce {

class DocumentContext : public FieldContext {
 public:
  /// Records into `problems`, which must outlive the context. Without `assets`, every asset
  /// path is a problem.
  DocumentContext(AssetLibrary* assets, std::vector<SceneProblem>& problems)
      : assets_(assets), problems_(problems) {}

  /// Points the context at the value at `pointer` in `doc`, which must outlive its use.
  void at(const JsonDocument& doc, std::string pointer);

  void error(std::string_view expected, std::string_view found) override;
  void push(std::string_view segment) override;
  void pop() override;
  Node* resolveNode(std::string_view path) override;
  std::shared_ptr<void> loadAsset(std::type_index type, std::string_view path) override;
  std::shared_ptr<const Prefab> loadPrefab(std::string_view path) override;

 protected:
  AssetLibrary* assets_;
  std::vector<SceneProblem>& problems_;

 private:
  const JsonDocument* doc_ = nullptr;
  std::string pointer_;
  std::vector<std::size_t> marks_;
};

/// Every problem's report line, one a line, with no newline after the last.
[[nodiscard]] std::string problemLines(const std::vector<SceneProblem>& problems);

/// Builds an asset from `doc` (null when it did not parse) with `build(root, context)`. Null, with
/// `error` listing every problem (the document's own among them), when anything was reported.
template <class Build>
auto buildFromDocument(const JsonDocument* doc, AssetLibrary* assets,
                       std::vector<SceneProblem>& problems, std::string& error, Build build) {
  using Asset = std::invoke_result_t<Build, const nlohmann::json&, FieldContext&>;
  Asset asset;
  if (doc) {
    DocumentContext ctx(assets, problems);
    ctx.at(*doc, "");
    asset = build(doc->root(), ctx);
  }
  if (!problems.empty()) {
    error = problemLines(problems);
    return Asset();
  }
  return asset;
}

/// An asset library's loader over JSON: reads `file` (which `assets` resolved) as a document named
/// as reports name it, then builds from it as buildFromDocument does.
template <class Build>
auto loadDocumentAsset(AssetLibrary& assets, const std::filesystem::path& file, std::string& error,
                       Build build) {
  std::vector<SceneProblem> problems;
  const auto doc = JsonDocument::read(file, assets.displayName(assets.assetPath(file)), problems);
  return buildFromDocument(doc.get(), &assets, problems, error, std::move(build));
}

}  // namespace pounce

// TemplateCache: template files read once per assets folder, and the prefabs made from them.
// A prefab is checked once, when first named, by building it into a scratch scene; its
// problems are kept and reported again each time a scene names it.
#pragma once

#include "engine/core/prefab.h"
#include "engine/scene/json_document.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

class AssetLibrary;
class ComponentRegistry;
class Services;

class TemplateCache {
 public:
  /// Longest chain of templates named by fields of templates (each is checked inside the one
  /// naming it, so the chain is as deep as the stack it needs).
  static constexpr std::size_t MaxPrefabChain = 16;

  explicit TemplateCache(AssetLibrary& assets) : assets_(assets) {}

  /// The parsed template file at `path` (inside the assets folder), and its canonical name in
  /// `file`. nullptr either with `error` set (the path is refused) or with the file's own
  /// syntax problems added to `problems` (on every call).
  [[nodiscard]] std::shared_ptr<const JsonDocument> document(std::string_view path,
                                                             std::filesystem::path& file,
                                                             std::vector<SceneProblem>& problems,
                                                             std::string& error);

  /// The prefab made from the template at `path`. The registry must outlive every copy made
  /// from it. nullptr with `error` (the path is refused) or with the template's problems added.
  /// A template may name itself as a prefab (a copy that makes more copies at run time).
  [[nodiscard]] std::shared_ptr<const Prefab> prefab(std::string_view path,
                                                     const ComponentRegistry& registry,
                                                     Services& services,
                                                     std::vector<SceneProblem>& problems,
                                                     std::string& error);

  /// Forgets every file and prefab.
  void clear();

 private:
  struct ParsedFile {
    std::shared_ptr<const JsonDocument> doc;
    std::vector<SceneProblem> problems;
  };
  struct PrefabEntry {
    std::shared_ptr<const Prefab> prefab;
    std::vector<SceneProblem> problems;
    bool checking = false;
  };

  AssetLibrary& assets_;
  std::map<std::filesystem::path, ParsedFile> files_;
  std::map<std::filesystem::path, PrefabEntry> prefabs_;
  std::vector<std::string> checking_;  // the prefabs being checked, outermost first, as named
};

}  // namespace pounce

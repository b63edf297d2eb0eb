/*
 * Keeps two maps keyed by resolved path: parsed files with their syntax problems, and prefabs with
 * the problems of their check. `prefab` gets its file through `document`, reads it into a
 * description and builds that in a scratch scene. A field there that names another template leads
 * back into `prefab`, and `checking_` records this nesting.
 */
#include "engine/scene/template_cache.h"

#include "engine/core/scene.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/description_reader.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template_prefab.h"

#include <fmt/format.h>

namespace pounce {

std::shared_ptr<const JsonDocument> TemplateCache::document(std::string_view path,
                                                            std::filesystem::path& file,
                                                            std::vector<SceneProblem>& problems,
                                                            std::string& error) {
  const std::optional<std::filesystem::path> found = assets_.resolve(path, error);
  if (!found) return nullptr;
  file = *found;
  // The key is the resolved path, so two spellings of one file share an entry, whose display name
  // comes from the first spelling.
  auto it = files_.find(file);
  if (it == files_.end()) {
    ParsedFile parsed;
    parsed.doc = JsonDocument::read(file, assets_.displayName(path), parsed.problems);
    it = files_.emplace(file, std::move(parsed)).first;
  }
  problems.insert(problems.end(), it->second.problems.begin(), it->second.problems.end());
  return it->second.doc;
}

std::shared_ptr<const Prefab> TemplateCache::prefab(std::string_view path,
                                                    const ComponentRegistry& registry,
                                                    Services& services,
                                                    std::vector<SceneProblem>& problems,
                                                    std::string& error) {
  const std::optional<std::filesystem::path> resolved = assets_.resolve(path, error);
  if (!resolved) return nullptr;
  if (auto it = prefabs_.find(*resolved); it != prefabs_.end()) {
    PrefabEntry& e = it->second;
    // A template that names itself gets the prefab being checked: copies made at run time.
    if (e.checking) return e.prefab;
    problems.insert(problems.end(), e.problems.begin(), e.problems.end());
    // A failed prefab stays cached: naming it again gives nullptr and the same problems without
    // another build, until `clear`.
    return e.problems.empty() ? e.prefab : nullptr;
  }
  // With 16 templates already being checked, the next new one is refused. No entry is made for it,
  // so it can still be checked later from a shorter chain.
  if (checking_.size() >= MaxPrefabChain) {
    std::vector<std::string> chain = checking_;
    chain.emplace_back(path);
    error = fmt::format("\"{}\" (a chain of templates named by fields longer than {}: {})", path,
                        MaxPrefabChain, describeChain(chain));
    return nullptr;
  }
  std::vector<SceneProblem> found;
  std::filesystem::path file;
  const auto doc = document(path, file, found, error);
  // A refused path stops here uncached. A file without a document but with no error goes on, so
  // that its syntax problems are stored in the entry.
  if (!doc && !error.empty()) return nullptr;
  // This reference stays valid while nested calls add prefabs, because inserting into a std::map
  // does not move its elements.
  PrefabEntry& entry = prefabs_[file];
  entry.checking = true;
  checking_.emplace_back(path);
  if (doc) {
    DescriptionReader reader(registry, assets_, found);
    if (std::optional<NodeDescription> description = reader.readTemplate(doc, file, path)) {
      auto prefab = std::make_shared<TemplatePrefab>(std::move(*description), registry, assets_);
      // Stored before the build, so a field naming this same template finds it in the entry.
      entry.prefab = prefab;
      Scene scratch(services);  // never woken: building it runs no component code
      SceneBuilder(scratch, registry, assets_, found)
          .build(std::span<const NodeDescription>(&prefab->description(), 1), nullptr);
    }
  }
  checking_.pop_back();
  entry.checking = false;
  entry.problems = found;
  problems.insert(problems.end(), found.begin(), found.end());
  return found.empty() ? entry.prefab : nullptr;
}

void TemplateCache::clear() {
  files_.clear();
  prefabs_.clear();
}

}  // namespace pounce

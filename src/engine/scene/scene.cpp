/*
 * Loads a scene in stages: take the file's descriptions from the cache or read them, build nodes,
 * optionally check them, then activate them if nothing was reported or destroy them otherwise.
 * Problems from all stages gather in one list, which decides the outcome.
 */
#include "engine/scene/scene.h"

#include "engine/core/services.h"
#include "engine/scene/description_reader.h"
#include "engine/scene/scene_builder.h"

namespace pounce {

/// A scene file read into node descriptions, with the problems reading found, as of the file's
/// last change. Reloads (every level start) build from it without reading the file again.
struct SceneRead {
  std::vector<NodeDescription> descriptions;
  std::vector<SceneProblem> problems;
  std::filesystem::file_time_type written;
  const ComponentRegistry* registry = nullptr;
  // Tells a file that gave no document from a readable scene without nodes.
  bool readable = false;
};

namespace {

std::shared_ptr<const SceneRead> readSceneFile(const std::filesystem::path& file,
                                               const ComponentRegistry& registry,
                                               AssetLibrary& assets) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  auto& cache = assets.sceneReads();
  const auto it = cache.find(file.string());
  // Without a known write time the cache is neither used nor filled. The registry must also be the
  // same object, since the descriptions were read with it.
  if (!ec && it != cache.end() && it->second->written == written &&
      it->second->registry == &registry) {
    return it->second;
  }
  auto read = std::make_shared<SceneRead>();
  read->written = written;
  read->registry = &registry;
  if (const auto doc = JsonDocument::read(file, file.string(), read->problems)) {
    read->descriptions = DescriptionReader(registry, assets, read->problems).readScene(doc);
    read->readable = true;
  }
  // Failed reads are stored too, so their problems come back until the file changes.
  if (!ec) cache[file.string()] = read;
  return read;
}

}  // namespace

LoadReport loadScene(const std::filesystem::path& file, Scene& into,
                     const ComponentRegistry& registry, AssetLibrary& assets,
                     const LoadOptions& options) {
  LoadReport report;
  const std::shared_ptr<const SceneRead> read = readSceneFile(file, registry, assets);
  // A copy, because the cached read is shared and the builder adds its own problems to this list.
  report.problems = read->problems;
  if (read->readable) {
    SceneBuilder builder(into, registry, assets, report.problems);
    const std::vector<Node*>& added = builder.build(read->descriptions, nullptr);
    if (options.builtChecks) builder.runBuiltChecks();
    // Reading problems count as well, so one repeated key is enough to keep the scene from
    // activating.
    if (report.ok()) {
      builder.activate();
    } else {
      for (Node* n : added) into.destroy(*n);
      if (!into.awake()) into.removeDestroyed();
    }
  }
  // The same name that was given to JsonDocument::read(), so the scene file's own problems are
  // recognised and sorted first.
  tidyProblems(report.problems, file.string());
  return report;
}

LoadReport checkScene(const std::filesystem::path& file, const ComponentRegistry& registry,
                      AssetLibrary& assets) {
  // Declared before the scene so that it is destroyed after it.
  Services services;
  Scene scratch(services);  // never woken: checking runs no component code
  return loadScene(file, scratch, registry, assets);
}

}  // namespace pounce

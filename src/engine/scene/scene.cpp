#include "engine/scene/scene.h"

#include "engine/core/services.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/spec_reader.h"

namespace pounce {

LoadReport loadScene(const std::filesystem::path& file, Scene& into,
                     const ComponentRegistry& registry, AssetLibrary& assets) {
  LoadReport report;
  if (const auto doc = JsonDocument::read(file, file.string(), report.problems)) {
    const std::vector<NodeSpec> specs =
        SpecReader(registry, assets, report.problems).readScene(doc);
    SceneBuilder builder(into, registry, assets, report.problems);
    const std::vector<Node*>& added = builder.build(specs, nullptr);
    if (report.ok()) {
      builder.activate();
    } else {
      for (Node* n : added) into.destroy(*n);
      if (!into.awake()) into.removeDestroyed();
    }
  }
  tidyProblems(report.problems, file.string());
  return report;
}

LoadReport checkScene(const std::filesystem::path& file, const ComponentRegistry& registry,
                      AssetLibrary& assets) {
  Services services;
  Scene scratch(services);  // never woken: checking runs no component code
  return loadScene(file, scratch, registry, assets);
}

}  // namespace pounce

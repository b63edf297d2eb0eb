// Baking a whole scene file: every NavMeshSurface in it (shown or hidden) gets its mesh written
// where its `navMesh` names, inside the assets folder. The build-time tool is this, run on the
// bundled house; tests run it on small scenes of their own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pounce {

class AssetLibrary;
class ComponentRegistry;

struct SceneBakeReport {
  std::vector<std::string> written;   ///< one line per asset written: node, file, polygons
  std::vector<std::string> problems;  ///< the scene's load problems, or what a surface lacks
  [[nodiscard]] bool ok() const noexcept { return problems.empty(); }
};

/// Loads `sceneFile` (with assets read in `assets.root()`, the surfaces' checks off, since their
/// meshes are what this makes) and writes each surface's mesh under `assets.root()`. An asset is
/// written whole or not at all; one the bake already wrote with these bytes is left untouched.
[[nodiscard]] SceneBakeReport bakeScene(const std::filesystem::path& sceneFile,
                                        const ComponentRegistry& registry, AssetLibrary& assets);

}  // namespace pounce

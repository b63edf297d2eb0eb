/*
 * Loads a scene, collects its surfaces depth first, and for each one settles the output path,
 * bakes the mesh and writes the file. A scene that fails to load ends the run before any file is
 * touched. After that a problem with one surface is noted in the report and the loop goes on to
 * the next.
 */
#include "engine/nav/scene_bake.h"

#include "engine/core/services.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/scene/scene.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace pounce {
namespace fs = std::filesystem;
namespace {

// The pointers are borrowed from the scene's nodes, so the list must not outlive the scene. A
// parent's surfaces come before its children's, which decides who keeps a file name claimed twice.
void surfacesUnder(const Node& node, std::vector<const NavMeshSurface*>& out) {
  for (const auto& c : node.components()) {
    if (auto* s = dynamic_cast<const NavMeshSurface*>(c.get())) out.push_back(s);
  }
  for (const auto& child : node.children()) surfacesUnder(*child, out);
}

// The asset's place in the assets folder, or empty with `why` when it would leave the folder.
fs::path outputPath(const fs::path& root, const std::string& asset, std::string& why) {
  // Normalising first leaves any climb out of the folder at the front: "nav/../x" becomes "x" and
  // passes, while "nav/../../x" becomes "../x" and is refused.
  const fs::path relative = fs::path(asset).lexically_normal();
  // The root directory test is separate because on Windows a path such as "/x" has no drive and
  // does not count as absolute.
  if (asset.empty() || relative.is_absolute() || relative.has_root_directory() ||
      (!relative.empty() && *relative.begin() == "..")) {
    why = "a path inside the assets folder";
    return {};
  }
  return root / relative;
}

bool sameBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::vector<char> old((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
  // The sizes must be compared first, because std::equal reads as many elements from bytes as old
  // holds. The cast matters where char is signed: byte 255 would otherwise compare as -1.
  return old.size() == bytes.size() &&
         std::equal(old.begin(), old.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Returns an empty string on success. The bytes go to a neighbouring file that is then renamed
// over the target, so a failed write leaves the previous asset in place.
std::string writeWhole(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  if (sameBytes(file, bytes)) return {};
  std::error_code ec;
  // The error code is not read here; a folder that could not be made shows up as a failed write
  // below.
  fs::create_directories(file.parent_path(), ec);
  const fs::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out errors still hidden in the buffer, such as a full disk, before the
    // rename can replace the old file.
    if (!out.flush()) {
      fs::remove(partial, ec);
      return "cannot be written";
    }
  }
  fs::rename(partial, file, ec);
  if (ec) {
    fs::remove(partial, ec);
    return "cannot be written";
  }
  return {};
}

}  // namespace

SceneBakeReport bakeScene(const fs::path& sceneFile, const ComponentRegistry& registry,
                          AssetLibrary& assets) {
  SceneBakeReport report;
  Services services;
  Scene scene(services);  // never woken: baking runs no component code
  const LoadReport load = loadScene(sceneFile, scene, registry, assets, {.builtChecks = false});
  for (const SceneProblem& p : load.problems) report.problems.push_back(p.message());
  if (!load.ok()) return report;

  std::vector<const NavMeshSurface*> surfaces;
  for (const auto& root : scene.roots()) surfacesUnder(*root, surfaces);
  // Holds normalised paths, so "nav/a.navmesh" and "nav/./a.navmesh" count as the same file.
  std::set<fs::path> claimed;
  for (const NavMeshSurface* surface : surfaces) {
    const std::string where =
        fmt::format("{}: [{}] NavMeshSurface", sceneFile.string(), surface->node().path());
    std::string why;
    const fs::path file = outputPath(assets.root(), surface->navMesh, why);
    if (file.empty()) {
      report.problems.push_back(
          fmt::format("{}: navMesh \"{}\" is not {}", where, surface->navMesh, why));
      continue;
    }
    if (!claimed.insert(file).second) {
      report.problems.push_back(fmt::format("{}: navMesh \"{}\" is named by another surface too",
                                            where, surface->navMesh));
      continue;
    }
    const NavBakeResult baked = bakeNavMesh(*surface);
    if (!baked) {
      report.problems.push_back(fmt::format("{}: nothing to bake: {}", where, baked.error));
      continue;
    }
    if (std::string failed = writeWhole(file, baked.file); !failed.empty()) {
      report.problems.push_back(fmt::format("{}: {} {}", where, file.string(), failed));
      continue;
    }
    // A file that already held these bytes gets a line too, since writeWhole() returns the same
    // empty string for it.
    report.written.push_back(fmt::format("[{}] {} ({} polygons)", surface->node().path(),
                                         file.string(), baked.polygons));
  }
  return report;
}

}  // namespace pounce

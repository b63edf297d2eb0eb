// Scene files: loading a scene from JSON, and checking one without running it (`pounce check`).
// The format is described in docs/scene-format.md. A load checks everything first (the files,
// templates, component types, every field, every reference, every asset path) and reports
// every problem at once; only a load without problems hands the new nodes to the scene.
#pragma once

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/load_report.h"

#include <filesystem>

namespace pounce {

struct LoadOptions {
  /// Run the components' after-build checks (off only for a tool that rebuilds what they check,
  /// such as the navigation bake).
  bool builtChecks = true;
};

/// Builds the scene file's nodes at the top of `into`. With any problem nothing is added (a
/// live scene drops the held-back nodes at the frame's end; no component of them ever wakes).
/// Template and asset paths are read inside `assets.root()`; the registry and the library must
/// outlive the scene (prefab fields build copies with them).
LoadReport loadScene(const std::filesystem::path& file, Scene& into,
                     const ComponentRegistry& registry, AssetLibrary& assets,
                     const LoadOptions& options = {});

/// Every problem a load of the file would report, without a scene to load into.
LoadReport checkScene(const std::filesystem::path& file, const ComponentRegistry& registry,
                      AssetLibrary& assets);

}  // namespace pounce

// SceneTools: what the commands that read a scene file without playing it share (`check`,
// `levels`): the assets folder, and a registry and an asset library that know every component.
#pragma once

#include "engine/app/application.h"
#include "engine/core/registry.h"
#include "engine/scene/asset_library.h"

#include <filesystem>
#include <memory>

namespace pounce {

struct SceneTools {
  std::filesystem::path assetsDir;
  ComponentRegistry registry;
  AssetLibrary library;
};

/// Finds the assets folder (`assetsOverride`, else the bundled one) and registers the engine's
/// and the game's components; null, with the reason on stderr, when there is no assets folder.
[[nodiscard]] std::unique_ptr<SceneTools> openSceneTools(
    const std::filesystem::path& assetsOverride, const GameDefinition& game);

}  // namespace pounce

/*
 * Finds the assets folder, then fills one registry with the engine's components followed by the
 * game's, and hands both back with the asset library as a single owned object.
 */
#include "engine/app/scene_tools.h"

#include "engine/app/asset_locator.h"
#include "engine/app/engine_components.h"

#include <cstdio>

namespace pounce {

std::unique_ptr<SceneTools> openSceneTools(const std::filesystem::path& assetsOverride,
                                           const GameDefinition& game) {
  const AssetFolder assets = findAssets(assetsOverride, game.bundledScene);
  // Checked before anything is built; runLevels turns the null into exit code 2.
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error.c_str());
    return nullptr;
  }
  auto tools = std::make_unique<SceneTools>();
  tools->assetsDir = assets.path;
  registerEngineComponents(tools->registry, tools->library);
  game.registerComponents(tools->registry);
  tools->library.setRoot(assets.path);
  return tools;
}

}  // namespace pounce

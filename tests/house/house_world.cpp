/*
 * Fits the test world with the bundled house: house.json becomes its scene once the component
 * types are registered.
 */
#include "house/house_world.h"

#include "engine/app/engine_components.h"
#include "engine/scene/scene.h"
#include "game_components.h"

namespace pounce::testing {

HouseWorld::HouseWorld(const std::filesystem::path& dataDir)
    : world(
          [this](Scene& scene) {
            const LoadReport report =
                loadScene(assets.root() / "house.json", scene, registry, assets);
            ASSERT_TRUE(report.ok()) << report.text();
          },
          dataDir) {
  // Runs after world is built; the loader needs these types, so load() must come later.
  registerEngineComponents(registry, assets);
  registerGameComponents(registry);
  assets.setRoot(std::filesystem::path(POUNCE_BINARY_DIR) / "assets");
}

}  // namespace pounce::testing

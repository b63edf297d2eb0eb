// The executable's entry: `pounce` plays in a window, `pounce play --headless|--offscreen ...`
// runs scripted, `pounce check FILE` validates a scene file.
#pragma once

#include "engine/core/registry.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace pounce {

class Scene;

/// What the game adds to the engine: its components and its bundled scene.
struct GameDefinition {
  std::function<void(ComponentRegistry&)> registerComponents;
  std::string bundledScene = "house.json";  ///< inside the assets folder
  std::string title = "Pounce";
  std::string icon = "icons/pounce-64.png";  ///< inside the assets folder; empty for none
  /// The saved integer that `--level N` sets to N - 1 before the scene loads.
  std::string levelIndexKey = "CurrentLevel";
  /// The scene's levels in play order, one object each, for `pounce levels` (its keys become
  /// the table's columns); empty when the game has no level list.
  std::function<nlohmann::ordered_json(const Scene&)> describeLevels;
};

/// Runs the command line; returns the process exit code (2 for bad input).
int runApplication(int argc, const char* const* argv, const GameDefinition& game);

}  // namespace pounce

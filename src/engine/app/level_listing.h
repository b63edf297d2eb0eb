// `pounce levels [--scene FILE] [--json]`: the scene's level list as a table or a JSON array,
// built from the scene without running it.
#pragma once

#include "engine/app/application.h"
#include "engine/app/launch_options.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pounce {

/// Prints the list; returns the exit code (2 when the scene cannot be read).
int runLevels(const LaunchOptions& options, const GameDefinition& game);

/// The rows as aligned columns under a header of the first row's keys.
[[nodiscard]] std::string levelTable(const nlohmann::ordered_json& rows);

}  // namespace pounce

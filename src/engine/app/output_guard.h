// OutputGuard: refuses a run whose outputs (the events file, a screenshot) would write over a
// file the run itself reads or keeps. Opening an output truncates it, so the check runs before
// any output is opened: `--events DATA/settings.db` would otherwise wipe every setting.
#pragma once

#include "engine/app/launch_options.h"

#include <filesystem>
#include <string>

namespace pounce {

/// Empty when every output is a file of its own; otherwise the report naming the option, the
/// path and the file it would destroy.
[[nodiscard]] std::string outputsOverOwnFiles(const LaunchOptions& options,
                                              const std::filesystem::path& sceneFile,
                                              const std::filesystem::path& dataDir);

}  // namespace pounce

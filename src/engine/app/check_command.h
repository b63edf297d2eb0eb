// `pounce check FILE`: the scene loader's report, printed; exit code 2 on any problem.
#pragma once

#include "engine/app/application.h"
#include "engine/app/launch_options.h"

namespace pounce {

int runCheck(const LaunchOptions& options, const GameDefinition& game);

}  // namespace pounce

/*
 * Prints a scene file's load report to stdout and turns it into an exit code: 0 without problems,
 * 2 when there are some or when the scene tools cannot be opened.
 */
#include "engine/app/check_command.h"

#include "engine/app/scene_tools.h"
#include "engine/scene/scene.h"

#include <cstdio>

namespace pounce {

int runCheck(const LaunchOptions& options, const GameDefinition& game) {
  const auto tools = openSceneTools(options.assets, game);
  if (!tools) return 2;
  const LoadReport report = checkScene(options.checkFile, tools->registry, tools->library);
  if (!report.ok()) {
    std::fputs(report.text().c_str(), stdout);
    // Only a count of one drops the "s".
    std::fprintf(stdout, "%zu problem%s in %s\n", report.problems.size(),
                 report.problems.size() == 1 ? "" : "s", options.checkFile.string().c_str());
    return 2;
  }
  std::fprintf(stdout, "%s: no problems\n", options.checkFile.string().c_str());
  return 0;
}

}  // namespace pounce

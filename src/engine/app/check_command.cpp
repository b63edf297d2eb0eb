#include "engine/app/check_command.h"

#include "engine/app/asset_locator.h"
#include "engine/app/engine_components.h"

#include <cstdio>

namespace pounce {

int runCheck(const LaunchOptions& options, const GameDefinition& game) {
  const AssetFolder assets = findAssets(options.assets, game.bundledScene);
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error.c_str());
    return 2;
  }
  ComponentRegistry registry;
  AssetLibrary library;
  registerEngineComponents(registry, library);
  game.registerComponents(registry);
  library.setRoot(assets.path);
  const LoadReport report = checkScene(options.checkFile, registry, library);
  if (!report.ok()) {
    std::fputs(report.text().c_str(), stdout);
    std::fprintf(stdout, "%zu problem%s in %s\n", report.problems.size(),
                 report.problems.size() == 1 ? "" : "s", options.checkFile.string().c_str());
    return 2;
  }
  std::fprintf(stdout, "%s: no problems\n", options.checkFile.string().c_str());
  return 0;
}

}  // namespace pounce

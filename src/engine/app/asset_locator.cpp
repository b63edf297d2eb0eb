#include "engine/app/asset_locator.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace pounce {
namespace {

std::filesystem::path executableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

AssetFolder findAssets(const std::filesystem::path& override, const std::string& marker) {
  std::vector<std::filesystem::path> candidates;
  const char* fromEnvironment = std::getenv("POUNCE_ASSETS");
  if (!override.empty()) {
    candidates.push_back(override);
  } else if (fromEnvironment && *fromEnvironment) {
    candidates.push_back(fromEnvironment);
  } else {
    const auto dir = executableDir();
    candidates.push_back(dir / "assets");                // next to a copied executable
    candidates.push_back(dir.parent_path() / "assets");  // build tree: build/<preset>/src/pounce
    // Installed: the install's data folder as seen from its binary folder, e.g.
    // ../share/pounce/assets from bin/, or ../share/games/pounce/assets from games/.
    candidates.push_back((dir / POUNCE_INSTALLED_ASSETS).lexically_normal());
  }
  std::string looked;
  for (const auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c / marker, ec)) {
      return {std::filesystem::weakly_canonical(c, ec), {}};
    }
    looked += (looked.empty() ? "" : ", ") + c.string();
  }
  return {{},
          "app: no assets folder holding " + marker + " was found (looked in " + looked +
              "); pass --assets DIR or set POUNCE_ASSETS"};
}

}  // namespace pounce

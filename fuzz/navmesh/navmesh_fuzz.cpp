// Any bytes as the tile of a navigation mesh asset, sealed with a checksum that matches so they
// get past it to the tile check: either a mesh whose queries answer without reading out of
// bounds, or an error. A damaged tile must never reach Detour, which trusts what it reads.
#include "engine/nav/nav_mesh.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pounce;
  const std::vector<std::uint8_t> file =
      NavMesh::write(std::span<const std::uint8_t>(data, size), 0, NavBakeSettings{});
  std::string error;
  const auto mesh = NavMesh::read(file, error);
  if (!mesh) {
    if (error.empty()) std::abort();
    return 0;
  }
  // Walk the accepted mesh the way an agent does: find where it lies, plan across it, slide.
  const glm::vec3 reach(1000.0f);
  const NavPoint a = mesh->nearest({0, 0, 0}, reach);
  const NavPoint b = mesh->nearest({50, 0, 50}, reach);
  if (!a || !b) return 0;
  if (!finite(a.position) || !finite(b.position)) std::abort();
  for (const glm::vec3& corner : mesh->findPath(a, b)) {
    if (!finite(corner)) std::abort();
  }
  const NavPoint slid = mesh->moveAlong(a, b.position);
  if (slid && !finite(slid.position)) std::abort();
  return 0;
}

/*
 * Packs baked navigation meshes into files, checks and loads them again, and answers path
 * questions on them through Detour. write() puts a header before the tile, load() collects a
 * file's bytes, and read() verifies both parts before Detour gets its own copy of the tile.
 * nearest() turns a position into the NavPoint that findPath() and moveAlong() start from. These
 * const methods share one Detour query, whose search state they change, so calls on one mesh must
 * not overlap between threads.
 */
#include "engine/nav/nav_mesh.h"

#include "engine/nav/tile_check.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pounce {
namespace {

// The asset file: a header of our own, then Detour's tile data unchanged.
constexpr std::array<char, 8> kMagic = {'P', 'O', 'U', 'N', 'A', 'V', 'M', 'S'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kMaxFileBytes = 64u << 20;
// Size of the query's node pool; a search that runs out of nodes can end in a partial path, which
// findPath() accepts.
constexpr int kQueryNodes = 2048;

struct FileHeader {
  std::array<char, 8> magic = kMagic;
  std::uint32_t version = kVersion;
  std::uint32_t tileBytes = 0;
  std::uint64_t sourceHash = 0;
  std::uint64_t tileChecksum = 0;
  float settings[5] = {};
  std::uint32_t reserved = 0;  // keeps the header free of padding, so bakes are byte for byte
};
// The fields add up to 8 + 4 + 4 + 8 + 8 + 20 + 4 = 56 bytes. The struct is copied to and from the
// file as raw memory, so a change of layout needs a new kVersion.
static_assert(sizeof(FileHeader) == 56);

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// The order is part of the file format: read() takes the settings back from the same five
// positions.
std::array<float, 5> pack(const NavBakeSettings& s) {
  return {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize};
}

void freeMesh(dtNavMesh* m) {
  dtFreeNavMesh(m);
}
void freeQuery(dtNavMeshQuery* q) {
  dtFreeNavMeshQuery(q);
}

// Relies on x, y and z lying next to each other in glm::vec3; the pointer is good only as long as
// `v` is.
const float* xyz(const glm::vec3& v) {
  return &v.x;
}

// Detour's own single-tile set-up makes its grid cells the tile's size, and a search walks every
// cell its box covers: one cell over the whole world keeps that walk short for any tile.
constexpr float kWorldHalfWidth = 2.0f * nav_detail::kFarthest;

// The single cell starts at -kWorldHalfWidth and is twice that wide, so it spans the world on x
// and z. The mesh owns `data` only once addTile() succeeds; until then it stays the caller's to
// free.
dtStatus placeTile(dtNavMesh& mesh, unsigned char* data, int size, int polygons) {
  dtNavMeshParams grid{};
  grid.orig[0] = grid.orig[2] = -kWorldHalfWidth;
  grid.tileWidth = grid.tileHeight = 2.0f * kWorldHalfWidth;
  grid.maxTiles = 1;
  grid.maxPolys = polygons;
  const dtStatus made = mesh.init(&grid);
  return dtStatusFailed(made) ? made : mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
}

// A NaN coordinate fails its comparison, so it counts as outside.
bool insideWorld(const glm::vec3& v) {
  return std::abs(v.x) <= kWorldHalfWidth && std::abs(v.y) <= kWorldHalfWidth &&
         std::abs(v.z) <= kWorldHalfWidth;
}

}  // namespace

// The mesh and query stay null until read() fills them, and the other methods use them without a
// test.
NavMesh::NavMesh()
    : mesh_(nullptr, freeMesh), query_(nullptr, freeQuery), filter_(new dtQueryFilter) {}

NavMesh::~NavMesh() = default;

std::vector<std::uint8_t> NavMesh::write(std::span<const std::uint8_t> tile,
                                         std::uint64_t sourceHash,
                                         const NavBakeSettings& settings) {
  FileHeader h;
  h.tileBytes = static_cast<std::uint32_t>(tile.size());
  h.sourceHash = sourceHash;
  h.tileChecksum = fnv1a(tile);
  const auto s = pack(settings);
  std::copy(s.begin(), s.end(), h.settings);
  std::vector<std::uint8_t> out(sizeof h + tile.size());
  std::memcpy(out.data(), &h, sizeof h);
  std::memcpy(out.data() + sizeof h, tile.data(), tile.size());
  return out;
}

std::shared_ptr<NavMesh> NavMesh::read(std::span<const std::uint8_t> bytes, std::string& error) {
  FileHeader h;
  if (bytes.size() < sizeof h) {
    error = "too short for a navigation mesh";
    return nullptr;
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  if (h.magic != kMagic) {
    error = "not a navigation mesh file";
    return nullptr;
  }
  // Tested before the checksum, so a file of another format is reported as such and not as
  // damaged.
  if (h.version != kVersion) {
    error = "a navigation mesh of format " + std::to_string(h.version) + ", this game reads " +
            std::to_string(kVersion) + "; bake it again";
    return nullptr;
  }
  const std::span<const std::uint8_t> tile = bytes.subspan(sizeof h);
  // The size must match exactly, so both a cut file and one with extra bytes at its end are
  // refused.
  if (tile.size() != h.tileBytes || fnv1a(tile) != h.tileChecksum) {
    error = "a damaged navigation mesh (its data does not match its checksum); bake it again";
    return nullptr;
  }
  for (const float v : h.settings) {
    if (!std::isfinite(v)) {
      error = "a navigation mesh whose bake settings are not numbers";
      return nullptr;
    }
  }
  // Has to pass before the dtMeshHeader copy below, which does not test the tile's size itself.
  if (std::string why = nav_detail::checkTile(tile); !why.empty()) {
    error = "a damaged navigation mesh (" + why + "); bake it again";
    return nullptr;
  }

  std::shared_ptr<NavMesh> nav(new NavMesh);
  nav->sourceHash_ = h.sourceHash;
  nav->settings_ = {h.settings[0], h.settings[1], h.settings[2], h.settings[3], h.settings[4]};
  // Detour releases the tile with its own allocator, so the copy must come from dtAlloc.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  std::memcpy(data, tile.data(), tile.size());
  nav->mesh_.reset(dtAllocNavMesh());
  dtMeshHeader header;
  std::memcpy(&header, tile.data(), sizeof header);
  if (dtStatusFailed(
          placeTile(*nav->mesh_, data, static_cast<int>(tile.size()), header.polyCount))) {
    // The mesh did not take the tile over, so it is freed here.
    dtFree(data);
    error = "a navigation mesh Detour cannot read; bake it again";
    return nullptr;
  }
  nav->query_.reset(dtAllocNavMeshQuery());
  if (dtStatusFailed(nav->query_->init(nav->mesh_.get(), kQueryNodes))) {
    error = "out of memory for the navigation mesh's search";
    return nullptr;
  }
  return nav;
}

std::shared_ptr<NavMesh> NavMesh::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  // The last, short block makes read() fail but still has a count: 100000 bytes arrive as 65536,
  // then 34464, then 0, which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxFileBytes) {
      error = "larger than any navigation mesh (over 64 MiB)";
      return nullptr;
    }
  }
  return read(bytes, error);
}

int NavMesh::polygonCount() const noexcept {
  // The const reference picks Detour's public getTile(); the overload for a non-const mesh is
  // private.
  const dtNavMesh& m = *mesh_;
  const dtMeshTile* tile = m.getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

NavPoint NavMesh::nearest(const glm::vec3& p, const glm::vec3& halfExtents) const {
  // Beyond the world's cell Detour's cell numbers would overflow; nothing lies there anyway.
  if (!insideWorld(p) || !insideWorld(halfExtents)) return {};
  dtPolyRef ref = 0;
  glm::vec3 at(0.0f);
  if (dtStatusFailed(query_->findNearestPoly(xyz(p), xyz(halfExtents), filter_.get(), &ref, &at.x)))
    return {};
  // Detour also succeeds when no polygon touches the box; `ref` is then still 0.
  return {ref, at};
}

// Works in two stages: a search for the chain of polygons, then the corners of the tightest line
// through it. The result leaves out the start and is empty when either stage fails.
std::vector<glm::vec3> NavMesh::findPath(const NavPoint& from, const NavPoint& to) const {
  std::vector<glm::vec3> corners;
  if (!from || !to) return corners;
  dtPolyRef polys[MaxPathPolygons];
  int count = 0;
  const auto start = static_cast<dtPolyRef>(from.polygon);
  const auto end = static_cast<dtPolyRef>(to.polygon);
  if (dtStatusFailed(query_->findPath(start, end, xyz(from.position), xyz(to.position),
                                      filter_.get(), polys, &count, MaxPathPolygons)) ||
      count == 0)
    return corners;
  // A partial search stops short: head for the reachable point nearest to the goal.
  glm::vec3 goal = to.position;
  // A chain cut off at MaxPathPolygons ends here too, as its last polygon is not `end`.
  if (polys[count - 1] != end)
    query_->closestPointOnPoly(polys[count - 1], xyz(to.position), &goal.x, nullptr);
  float points[MaxPathPolygons * 3];
  int pointCount = 0;
  if (dtStatusFailed(query_->findStraightPath(xyz(from.position), xyz(goal), polys, count, points,
                                              nullptr, nullptr, &pointCount, MaxPathPolygons)))
    return corners;
  for (int i = 1; i < pointCount; ++i)  // the first corner is the start itself
    corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
  return corners;
}

// Slides along the mesh's borders instead of leaving it and searches only nearby polygons, so it
// suits short steps. On failure the walker stays at `from`.
NavPoint NavMesh::moveAlong(const NavPoint& from, const glm::vec3& to) const {
  if (!from) return from;
  dtPolyRef visited[16];
  int visitedCount = 0;
  glm::vec3 at = from.position;
  const auto start = static_cast<dtPolyRef>(from.polygon);
  if (dtStatusFailed(query_->moveAlongSurface(start, xyz(from.position), xyz(to), filter_.get(),
                                              &at.x, visited, &visitedCount, 16)) ||
      visitedCount == 0)
    return from;
  // The polygons come in the order they were crossed, so the last one holds the new position.
  const dtPolyRef now = visited[visitedCount - 1];
  float height = at.y;
  // moveAlongSurface() does not fit its result to the floor's height, so it is looked up; if that
  // fails, the height it gave is kept.
  if (dtStatusSucceed(query_->getPolyHeight(now, &at.x, &height))) at.y = height;
  return {now, at};
}

}  // namespace pounce

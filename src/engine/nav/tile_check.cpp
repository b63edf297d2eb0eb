#include "engine/nav/tile_check.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pounce::nav_detail {
namespace {

// Copies `count` records of T from the tile at `offset` (the tile's own bytes need not be
// aligned for T) and moves the offset past them, as Detour lays the sections out.
template <class T>
bool section(std::span<const std::uint8_t> tile, std::size_t& offset, int count,
             std::vector<T>& out) {
  if (count < 0) return false;
  const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(count);
  if (offset + bytes > tile.size()) return false;
  out.resize(static_cast<std::size_t>(count));
  if (bytes > 0) std::memcpy(out.data(), tile.data() + offset, bytes);
  offset += static_cast<std::size_t>(dtAlign4(static_cast<int>(bytes)));
  return true;
}

bool finite(const float* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

// Narrower than the smallest cell a bake takes, so than any floor it can make polygons of.
constexpr float kNarrowest = 0.01f;

bool insideBounds(const dtMeshHeader& h, const std::vector<float>& corners) {
  constexpr float margin = 1.0f;  // the detail's heights may stray a little out of the box
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const std::size_t axis = i % 3;
    if (!(corners[i] >= h.bmin[axis] - margin && corners[i] <= h.bmax[axis] + margin)) return false;
  }
  return true;
}

std::string checkPolygons(const dtMeshHeader& h, const std::vector<dtPoly>& polys,
                          const std::vector<dtPolyDetail>& details,
                          const std::vector<std::uint8_t>& detailTris) {
  if (h.detailMeshCount != h.polyCount) return "detail meshes that do not match the polygons";
  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly& poly = polys[p];
    if (poly.getType() != DT_POLYTYPE_GROUND) return fmt::format("polygon {} is not ground", p);
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
      return fmt::format("polygon {} has {} corners", p, poly.vertCount);
    for (int v = 0; v < poly.vertCount; ++v) {
      if (poly.verts[v] >= h.vertCount) return fmt::format("polygon {} names a missing corner", p);
      const unsigned n = poly.neis[v];
      if (!(n & DT_EXT_LINK) && n > static_cast<unsigned>(h.polyCount))
        return fmt::format("polygon {} names a missing neighbour", p);
    }
    const dtPolyDetail& d = details[p];
    // Summed wide: a base near the top of its range would wrap round and pass.
    if (std::uint64_t{d.vertBase} + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
        std::uint64_t{d.triBase} + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
      return fmt::format("polygon {} has detail outside the tile", p);
    // Detour's nearest-point search falls back on the detail's boundary edges and takes the
    // closest one found without checking that it found one.
    constexpr std::uint8_t anyBoundaryEdge =
        DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 | DT_DETAIL_EDGE_BOUNDARY << 4;
    bool boundary = false;
    for (unsigned t = d.triBase; t < d.triBase + d.triCount; ++t) {
      for (int k = 0; k < 3; ++k) {
        if (detailTris[t * 4 + k] >= poly.vertCount + d.vertCount)
          return fmt::format("polygon {} has a detail triangle with a missing corner", p);
      }
      boundary = boundary || (detailTris[t * 4 + 3] & anyBoundaryEdge) != 0;
    }
    if (!boundary) return fmt::format("polygon {} has no edge on its boundary", p);
  }
  return {};
}

std::string checkBoundsTree(const dtMeshHeader& h, const std::vector<dtBVNode>& nodes) {
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int index = nodes[i].i;
    const bool fits = index >= 0 ? index < h.polyCount : std::int64_t{i} - index <= h.bvNodeCount;
    if (!fits) return fmt::format("search node {} points outside the tile", i);
  }
  return {};
}

}  // namespace

std::string checkTile(std::span<const std::uint8_t> tile) {
  dtMeshHeader h{};
  if (tile.size() < sizeof h) return "a tile shorter than its header";
  std::memcpy(&h, tile.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
    return "a tile of another format or version";
  constexpr int most = 1 << 22;  // far beyond any room, and safe to multiply
  for (const int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount}) {
    if (count < 0 || count > most) return "a tile with impossible counts";
  }
  if (h.offMeshConCount != 0) return "links between separate floors, which bakes never make";
  // Detour threads its free list through the links from the last one, so it needs one at least.
  if (h.maxLinkCount < 1) return "a tile with no room for links";
  if (!finite(h.bmin, 3) || !finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor))
    return "a tile with bounds that are not numbers";
  for (int axis = 0; axis < 3; ++axis) {
    if (!(h.bmin[axis] <= h.bmax[axis]) || std::abs(h.bmin[axis]) > kFarthest ||
        std::abs(h.bmax[axis]) > kFarthest)
      return "a tile with bounds out of range";
  }
  // Detour divides the plane into tiles as wide as this one: a sliver makes a search box
  // cover billions of them.
  if (!(h.bmax[0] - h.bmin[0] >= kNarrowest && h.bmax[2] - h.bmin[2] >= kNarrowest))
    return "a tile narrower than a centimetre, which bakes never make";
  if (h.polyCount == 0) return "a tile with no polygons, which bakes never make";

  std::size_t offset = static_cast<std::size_t>(dtAlign4(sizeof(dtMeshHeader)));
  std::vector<float> verts, detailVerts;
  std::vector<dtPoly> polys;
  std::vector<dtLink> links;
  std::vector<dtPolyDetail> details;
  std::vector<std::uint8_t> detailTris;
  std::vector<dtBVNode> nodes;
  const bool whole = section(tile, offset, h.vertCount * 3, verts) &&
                     section(tile, offset, h.polyCount, polys) &&
                     section(tile, offset, h.maxLinkCount, links) &&
                     section(tile, offset, h.detailMeshCount, details) &&
                     section(tile, offset, h.detailVertCount * 3, detailVerts) &&
                     section(tile, offset, h.detailTriCount * 4, detailTris) &&
                     section(tile, offset, h.bvNodeCount, nodes);
  if (!whole || offset != tile.size()) return "a tile whose size does not match its counts";
  if (!finite(verts.data(), verts.size()) || !finite(detailVerts.data(), detailVerts.size()))
    return "corners that are not numbers";
  if (!insideBounds(h, verts) || !insideBounds(h, detailVerts)) return "corners outside the tile";
  if (std::string why = checkPolygons(h, polys, details, detailTris); !why.empty()) return why;
  return checkBoundsTree(h, nodes);
}

}  // namespace pounce::nav_detail

/*
 * Turns triangles into the bytes of a navigation mesh file, in one pass through Recast and Detour.
 * The triangles are rasterised into a grid, spans an agent cannot stand on are filtered out, and
 * the rest is eroded, split into regions, traced into contours and cut into polygons, which Detour
 * packs and NavMesh::write wraps with the geometry's hash. Each stage reads what earlier ones
 * left, so their order matters. A stage that fails ends the bake with a reason and an empty file.
 */
#include "engine/nav/nav_bake.h"

#include "engine/nav/nav_mesh_surface.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace pounce {
namespace {

constexpr long long kMostCells = 4096ll * 4096ll;  // a grid beyond this is a mistake of scale
// Detour's own limit for a polygon; dtCreateNavMeshData refuses a mesh that allows more.
constexpr int kVertsPerPolygon = 6;
// Recast leaves a new polygon without flags, and Detour's default filter passes only polygons with
// at least one included bit, so each polygon must get this one.
constexpr unsigned short kWalkFlag = 1;

// Recast's objects, freed with the calls it pairs them with.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

// Recast's own settings from ours: heights in cells half as tall as they are wide.
rcConfig recastConfig(const NavBakeSettings& s, const float* bmin, const float* bmax) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellSize * 0.5f;
  c.walkableSlopeAngle = s.maxSlope;
  // Headroom and radius round up and climb rounds down, so the grid is no more permissive than the
  // settings. With the defaults `ch` is 0.025, which gives 8 cells of headroom (0.2 / 0.025), 2 of
  // climb and 2 of radius. Recast needs at least 3 cells of headroom.
  c.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / c.ch)));
  c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = 8 * 8;
  c.mergeRegionArea = 20 * 20;
  c.maxVertsPerPoly = kVertsPerPolygon;
  c.detailSampleDist = c.cs * 6.0f;
  c.detailSampleMaxError = c.ch;
  rcVcopy(c.bmin, bmin);
  rcVcopy(c.bmax, bmax);
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
  return c;
}

NavBakeResult failure(std::string why) {
  NavBakeResult r;
  r.error = std::move(why);
  return r;
}

}  // namespace

NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings) {
  if (geometry.empty()) return failure("no static solid colliders to walk on");
  const auto* verts = geometry.vertices.data();
  const int nverts = static_cast<int>(geometry.vertices.size() / 3);
  const int ntris = static_cast<int>(geometry.triangles.size() / 3);
  float bmin[3], bmax[3];
  rcCalcBounds(verts, nverts, bmin, bmax);
  const rcConfig cfg = recastConfig(settings, bmin, bmax);
  // Widened before multiplying, since the product of two ints could overflow. At a cell size of
  // 0.05 the limit is a square floor 204.8 units on a side.
  if (static_cast<long long>(cfg.width) * cfg.height > kMostCells)
    return failure(
        fmt::format("a floor of {} by {} cells, too many for a cell size of {}; raise "
                    "cellSize",
                    cfg.width, cfg.height, settings.cellSize));

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failure("out of memory for the bake's grid");
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  // Marks the triangles whose normal points up within the slope limit; the others keep area 0,
  // unwalkable but still rasterised as obstacles. The winding of the corners therefore decides
  // what is floor.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.triangles.data(),
                          ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.triangles.data(), areas.data(), ntris,
                            *solid, cfg.walkableClimb))
    return failure("the colliders could not be rasterised");
  // Has to run before the ledge filter, whose result it would otherwise override.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> open(rcAllocCompactHeightfield());
  // Erosion pulls the floor's edges in by the agent's radius, so path queries can treat a walker
  // as a point. It must come before the distance field, from which the regions are grown.
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open) || !rcBuildDistanceField(&ctx, *open) ||
      !rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return failure("the walkable floor could not be divided into regions");
  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  Owned<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
      !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) ||
      !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *detail))
    return failure("the walkable floor could not be made into polygons");
  if (polys->npolys == 0) return failure("no walkable floor wide enough for the agent radius");
  if (polys->nverts >= 0xffff) return failure("a floor with too many corners for one mesh");
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kWalkFlag;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike their namesakes in `cfg`, which count cells.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size))
    return failure("the polygons could not be written as a navigation mesh");
  NavBakeResult result;
  // The tile is copied into the file's bytes, so Detour's buffer can be freed right after.
  result.file =
      NavMesh::write({data, static_cast<std::size_t>(size)}, geometry.hash(settings), settings);
  result.polygons = polys->npolys;
  dtFree(data);
  return result;
}

NavBakeResult bakeNavMesh(const NavMeshSurface& surface) {
  return bakeNavMesh(NavGeometry::ofSurface(surface), surface.bakeSettings());
}

}  // namespace pounce

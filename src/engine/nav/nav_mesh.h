// NavMesh: a baked navigation mesh of one level's walkable floor, the asset a NavMeshSurface
// names. It is loaded once through the asset library and shared by every agent and every reload
// of the scene; it answers the path and surface queries the agents make.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace pounce {

/// How a mesh is baked from a level's colliders; every length is in world units.
struct NavBakeSettings {
  float agentRadius = 0.1f;  ///< clearance kept from walls and furniture
  float agentHeight = 0.2f;  ///< headroom the walker needs
  float maxClimb = 0.05f;    ///< highest step walked up or down
  float maxSlope = 45.0f;    ///< steepest walkable floor, degrees
  float cellSize = 0.05f;    ///< width of the bake's grid cells (smaller: finer, slower)
  bool operator==(const NavBakeSettings&) const = default;
};

/// A point on the mesh: the polygon it lies on (0: none) and where.
struct NavPoint {
  std::uint64_t polygon = 0;
  glm::vec3 position{0.0f};
  [[nodiscard]] explicit operator bool() const noexcept { return polygon != 0; }
};

class NavMesh {
 public:
  static constexpr const char* AssetKind = "a navigation mesh";
  /// Most polygons a path may cross; longer searches end at the nearest reachable point.
  static constexpr int MaxPathPolygons = 256;

  /// The mesh in an asset file, or nullptr with `error` saying what is wrong with it.
  static std::shared_ptr<NavMesh> load(const std::filesystem::path& file, std::string& error);
  /// The mesh in the bytes of an asset file (see write), or nullptr with `error`.
  static std::shared_ptr<NavMesh> read(std::span<const std::uint8_t> bytes, std::string& error);
  /// An asset file's bytes: the bake's tile data with what it was baked from.
  [[nodiscard]] static std::vector<std::uint8_t> write(std::span<const std::uint8_t> tile,
                                                       std::uint64_t sourceHash,
                                                       const NavBakeSettings& settings);

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// The hash of the colliders and settings it was baked from (see NavGeometry::hash).
  [[nodiscard]] std::uint64_t sourceHash() const noexcept { return sourceHash_; }
  [[nodiscard]] const NavBakeSettings& settings() const noexcept { return settings_; }
  [[nodiscard]] int polygonCount() const noexcept;

  /// The point of the mesh nearest to `p` within `halfExtents` on each axis; empty if none.
  [[nodiscard]] NavPoint nearest(const glm::vec3& p, const glm::vec3& halfExtents) const;
  /// The corners of the shortest walk from `from` to `to` (both on the mesh), `to`'s side last;
  /// when `to` cannot be reached, the walk ends at the reachable point nearest to it.
  [[nodiscard]] std::vector<glm::vec3> findPath(const NavPoint& from, const NavPoint& to) const;
  /// Where a walker at `from` heading for `to` ends up when it slides along the mesh's edges,
  /// at the floor's height there.
  [[nodiscard]] NavPoint moveAlong(const NavPoint& from, const glm::vec3& to) const;

 private:
  NavMesh();

  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  std::uint64_t sourceHash_ = 0;
  NavBakeSettings settings_;
};

}  // namespace pounce

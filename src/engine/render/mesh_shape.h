// Mesh shapes: the generated primitives (box, sphere, capsule, cylinder, cone, plane) and
// their triangles, as plain data (no GL), so bounds and shapes are known headless.
//
// Sizes are in metres, centred on the node: a box of `size`; a sphere of `radius`; a capsule,
// cylinder or cone standing along +y, `height` tall (the capsule's caps included) with
// `radius`; a plane of size.x by size.z facing +y (seen only from above).
// Triangles wind so that cross(b - a, c - a) points out of the surface; in our left-handed
// view that is clockwise on screen, so the renderer culls with glFrontFace(GL_CW).
#pragma once

#include "engine/core/enum_names.h"

#include "engine/core/field_types.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone, Plane };

inline constexpr NameTable<MeshKind, 6> kMeshKindNames{{
    {"box", MeshKind::Box},
    {"sphere", MeshKind::Sphere},
    {"capsule", MeshKind::Capsule},
    {"cylinder", MeshKind::Cylinder},
    {"cone", MeshKind::Cone},
    {"plane", MeshKind::Plane},
}};

/// "box", "sphere", "capsule", "cylinder", "cone", "plane".
[[nodiscard]] std::string_view meshKindName(MeshKind kind) noexcept;

struct MeshShape {
  MeshKind kind = MeshKind::Box;
  glm::vec3 size{1.0f};  ///< box edges; plane x and z
  float radius = 0.5f;   ///< sphere, capsule, cylinder, cone
  float height = 1.0f;   ///< capsule (total), cylinder, cone

  /// The local box the shape fills, centred on the origin.
  [[nodiscard]] glm::vec3 extents() const noexcept;
  bool operator==(const MeshShape&) const = default;
};

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle
};

/// The triangles of a shape at unit scale for every kind but the capsule (whose caps must stay
/// round), and the scale that stretches them to `shape`.
struct MeshRecipe {
  MeshShape unit;      ///< the shape to build and cache
  glm::vec3 scale{1};  ///< applied by the model matrix
};
[[nodiscard]] MeshRecipe meshRecipe(const MeshShape& shape) noexcept;

/// Segments around a round shape's axis: `kFineSegments` for shapes large on screen, where
/// fewer would show corners on the outline, `kCoarseSegments` for the others.
inline constexpr int kFineSegments = 32;
inline constexpr int kCoarseSegments = 16;
/// On-screen diameter in pixels from which a round shape gets `kFineSegments`.
inline constexpr float kFineFromPixels = 100.0f;
/// Is this kind tessellated at all (boxes and planes are not)?
[[nodiscard]] constexpr bool isRound(MeshKind kind) noexcept {
  return kind != MeshKind::Box && kind != MeshKind::Plane;
}

/// Builds the triangles of `shape` (usually a recipe's unit shape) with `segments` around its
/// axis (a multiple of 4, at least 4; half as many rings pole to pole on a sphere).
[[nodiscard]] MeshData generateMesh(const MeshShape& shape, int segments = kFineSegments);

template <>
struct FieldTraits<MeshKind> : detail::NamedEnumFieldTraits<MeshKind, kMeshKindNames> {};

}  // namespace pounce

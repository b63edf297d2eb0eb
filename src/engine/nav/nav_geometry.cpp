/*
 * Builds the triangle lists that the bake reads and the hash that identifies them. Boxes and
 * capsules are placed in world space corner by corner, then joined by triangles whose winding is
 * corrected against an outward direction, because the bake takes a surface for floor only if its
 * normal points up. The hash covers settings, corners and indices in the order they are stored, so
 * adding the same shapes in another order gives another value.
 */
#include "engine/nav/nav_geometry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace pounce {
namespace {

// The corners lie on the true surface and the flat sides inside it: midway between two of them the
// outline is at cos(15°), about 0.966 of the radius.
constexpr int kSegments = 12;      // around a round shape's axis
constexpr int kRingsPerHalf = 3;   // from a half sphere's pole to its equator
constexpr double kQuantum = 1e-4;  // hashed corners are rounded to this

// Folds each number in byte by byte, lowest byte first, by shifting, so the result does not depend
// on the machine's byte order.
class Hasher {
 public:
  void add(std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= static_cast<std::uint8_t>(v >> (8 * i));
      h_ *= 1099511628211ull;
    }
  }
  // Rounding absorbs small float noise: 1.0 and 1.00001 both become 10000.
  void add(float v) { add(static_cast<std::int64_t>(std::llround(v / kQuantum))); }
  [[nodiscard]] std::uint64_t value() const noexcept { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

int addCorner(NavGeometry& g, const glm::vec3& p) {
  g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
  return static_cast<int>(g.vertices.size() / 3) - 1;
}

glm::vec3 corner(const NavGeometry& g, int i) {
  return {g.vertices[i * 3], g.vertices[i * 3 + 1], g.vertices[i * 3 + 2]};
}

// Adds a triangle wound so that its normal (as the bake computes it) points along `outward`.
void addTriangle(NavGeometry& g, int a, int b, int c, const glm::vec3& outward) {
  const glm::vec3 pa = corner(g, a);
  const glm::vec3 n = glm::cross(corner(g, b) - pa, corner(g, c) - pa);
  // Swapping two corners reverses the normal. A triangle without area has a zero normal and keeps
  // its order.
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  g.triangles.insert(g.triangles.end(), {a, b, c});
}

}  // namespace

// Each face gets four corners of its own, so a box adds 24 corners and 12 triangles. `u` and `v`
// are the two axes across the face: for axis 1 they are 2 and 0.
void NavGeometry::addBox(const glm::vec3& center, const glm::quat& rotation,
                         const glm::vec3& half) {
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (const float side : {-1.0f, 1.0f}) {
      int quad[4];
      const float us[4] = {-1, 1, 1, -1};
      const float vs[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 local(0.0f);
        local[axis] = side * half[axis];
        local[u] = us[k] * half[u];
        local[v] = vs[k] * half[v];
        quad[k] = addCorner(*this, center + rotation * local);
      }
      glm::vec3 normal(0.0f);
      normal[axis] = side;
      const glm::vec3 outward = rotation * normal;
      addTriangle(*this, quad[0], quad[1], quad[2], outward);
      addTriangle(*this, quad[0], quad[2], quad[3], outward);
    }
  }
}

void NavGeometry::addCapsule(const glm::vec3& center, const glm::quat& rotation, float radius,
                             float halfStraight) {
  // Rows of corners from the top pole to the bottom one; each half sphere keeps its own equator
  // so the straight part between them is a cylinder.
  std::vector<std::vector<int>> rows;
  std::vector<float> rowAxis;  // where each row's centre sits on the local y axis
  for (int half = 0; half < 2; ++half) {
    const float offset = half == 0 ? halfStraight : -halfStraight;
    for (int r = 0; r <= kRingsPerHalf; ++r) {
      // Counts 0 to 3 down the upper half and 3 to 0 down the lower one. Ring 1 is 30 degrees from
      // its pole: 0.866 of the radius along the axis, 0.5 out from it.
      const int ring = half == 0 ? r : kRingsPerHalf - r;
      const float polar = glm::half_pi<float>() * static_cast<float>(ring) / kRingsPerHalf;
      const float y = (half == 0 ? 1.0f : -1.0f) * radius * std::cos(polar);
      const float ringRadius = radius * std::sin(polar);
      std::vector<int> row;
      const int count = ring == 0 ? 1 : kSegments;
      for (int s = 0; s < count; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
        const glm::vec3 local(ringRadius * std::cos(a), y + offset, ringRadius * std::sin(a));
        row.push_back(addCorner(*this, center + rotation * local));
      }
      rows.push_back(std::move(row));
      rowAxis.push_back(offset);
    }
  }
  const glm::vec3 axis = rotation * glm::vec3(0, 1, 0);
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const std::vector<int>& a = rows[r];
    const std::vector<int>& b = rows[r + 1];
    for (int s = 0; s < kSegments; ++s) {
      const int s1 = (s + 1) % kSegments;
      const int a0 = a[a.size() == 1 ? 0 : s], a1 = a[a.size() == 1 ? 0 : s1];
      const int b0 = b[b.size() == 1 ? 0 : s], b1 = b[b.size() == 1 ? 0 : s1];
      // The reference point for "outward": the half sphere's own centre within a half, and the
      // capsule's centre for the straight part, where the two offsets cancel.
      const float mid = (rowAxis[r] + rowAxis[r + 1]) * 0.5f;
      const glm::vec3 outward = corner(*this, a0) - (center + axis * mid);
      // A pole row has one corner, so the triangle with an edge there would collapse; only the
      // other one of the pair is added.
      if (a0 != a1) addTriangle(*this, a0, a1, b0, outward);
      if (b0 != b1) addTriangle(*this, a1, b1, b0, outward);
    }
  }
}

std::uint64_t NavGeometry::hash(const NavBakeSettings& settings) const {
  Hasher h;
  for (const float v : {settings.agentRadius, settings.agentHeight, settings.maxClimb,
                        settings.maxSlope, settings.cellSize})
    h.add(v);
  // The length goes in first, so that corner values and indices cannot trade places unnoticed.
  h.add(static_cast<std::int64_t>(vertices.size()));
  for (const float v : vertices) h.add(v);
  for (const int i : triangles) h.add(static_cast<std::int64_t>(i));
  return h.value();
}

}  // namespace pounce

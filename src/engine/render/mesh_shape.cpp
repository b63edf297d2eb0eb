#include "engine/render/mesh_shape.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace pounce {
namespace {

class Builder {
 public:
  Builder(MeshData& out, int segments) : segments(segments), rings(segments / 2), out_(out) {}
  const int segments;  // around the y axis
  const int rings;     // pole to pole on a sphere

  std::uint32_t vertex(glm::vec3 p, glm::vec3 n) {
    out_.vertices.push_back({p, n});
    return std::uint32_t(out_.vertices.size() - 1);
  }
  // A triangle turned so that cross(b - a, c - a) faces `outward`.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    const glm::vec3 pa = out_.vertices[a].position;
    const glm::vec3 n = glm::cross(out_.vertices[b].position - pa, out_.vertices[c].position - pa);
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }
  // A quad given by its corners in order round its edge.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, glm::vec3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
  }
  [[nodiscard]] glm::vec3 normal(std::uint32_t v) const { return out_.vertices[v].normal; }

 private:
  MeshData& out_;
};

glm::vec3 around(const Builder& b, int segment, float radius, float y) {
  const float a = glm::two_pi<float>() * float(segment) / float(b.segments);
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

void box(Builder& b) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = sign;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const glm::vec3 c = n * 0.5f;
      b.quad(b.vertex(c - u - v, n), b.vertex(c + u - v, n), b.vertex(c + u + v, n),
             b.vertex(c - u + v, n), n);
    }
  }
}

void plane(Builder& b) {
  const glm::vec3 n{0.0f, 1.0f, 0.0f};
  b.quad(b.vertex({-0.5f, 0, -0.5f}, n), b.vertex({0.5f, 0, -0.5f}, n),
         b.vertex({0.5f, 0, 0.5f}, n), b.vertex({-0.5f, 0, 0.5f}, n), n);
}

// Joins two rows of segments + 1 vertices each into a band of quads.
void band(Builder& b, const std::vector<std::uint32_t>& lo, const std::vector<std::uint32_t>& hi) {
  for (int s = 0; s < b.segments; ++s) {
    const glm::vec3 out =
        b.normal(lo[s]) + b.normal(lo[s + 1]) + b.normal(hi[s]) + b.normal(hi[s + 1]);
    b.quad(lo[s], lo[s + 1], hi[s + 1], hi[s], out);
  }
}

// A sphere of `radius` whose two halves are pulled apart by `body` along y: a capsule, or a
// sphere when body is 0. Rows run from the south pole up; the equator is doubled when there
// is a straight part, and the band between the two copies is the capsule's side.
void roundColumn(Builder& b, float radius, float body) {
  std::vector<std::uint32_t> previous;
  auto row = [&](int ring, float shift) {
    const float phi = glm::pi<float>() * float(ring) / float(b.rings) - glm::half_pi<float>();
    std::vector<std::uint32_t> current;
    for (int s = 0; s <= b.segments; ++s) {
      const glm::vec3 n = around(b, s, std::cos(phi), std::sin(phi));
      current.push_back(b.vertex(n * radius + glm::vec3(0.0f, shift, 0.0f), n));
    }
    if (!previous.empty()) band(b, previous, current);
    previous = std::move(current);
  };
  for (int ring = 0; ring <= b.rings / 2; ++ring) row(ring, -body * 0.5f);
  for (int ring = body > 0.0f ? b.rings / 2 : b.rings / 2 + 1; ring <= b.rings; ++ring)
    row(ring, body * 0.5f);
}

// A flat disc at height y facing `up` (+1) or down (-1).
void cap(Builder& b, float radius, float y, float up) {
  const glm::vec3 n{0.0f, up, 0.0f};
  const std::uint32_t centre = b.vertex({0.0f, y, 0.0f}, n);
  std::vector<std::uint32_t> rim;
  for (int s = 0; s <= b.segments; ++s) rim.push_back(b.vertex(around(b, s, radius, y), n));
  for (int s = 0; s < b.segments; ++s) b.triangle(centre, rim[s], rim[s + 1], n);
}

void cylinder(Builder& b) {
  std::vector<std::uint32_t> lo, hi;
  for (int s = 0; s <= b.segments; ++s) {
    const glm::vec3 n = around(b, s, 1.0f, 0.0f);
    lo.push_back(b.vertex(around(b, s, 0.5f, -0.5f), n));
    hi.push_back(b.vertex(around(b, s, 0.5f, 0.5f), n));
  }
  band(b, lo, hi);
  cap(b, 0.5f, -0.5f, -1.0f);
  cap(b, 0.5f, 0.5f, 1.0f);
}

void cone(Builder& b) {
  // Side normals lean up by the slope: (cos a * h, r, sin a * h) for radius 0.5 and height 1.
  auto slopeNormal = [&b](float segment) {
    const float a = glm::two_pi<float>() * segment / float(b.segments);
    return glm::normalize(glm::vec3(std::cos(a), 0.5f, std::sin(a)));
  };
  for (int s = 0; s < b.segments; ++s) {
    const std::uint32_t r0 = b.vertex(around(b, s, 0.5f, -0.5f), slopeNormal(float(s)));
    const std::uint32_t r1 = b.vertex(around(b, s + 1, 0.5f, -0.5f), slopeNormal(float(s + 1)));
    const std::uint32_t tip = b.vertex({0.0f, 0.5f, 0.0f}, slopeNormal(float(s) + 0.5f));
    b.triangle(r0, r1, tip, slopeNormal(float(s) + 0.5f));
  }
  cap(b, 0.5f, -0.5f, -1.0f);
}

}  // namespace

std::string_view meshKindName(MeshKind kind) noexcept {
  return nameOf(kMeshKindNames, kind);
}

glm::vec3 MeshShape::extents() const noexcept {
  switch (kind) {
    case MeshKind::Box:
      return size;
    case MeshKind::Plane:
      return {size.x, 0.0f, size.z};
    case MeshKind::Sphere:
      return glm::vec3(2.0f * radius);
    case MeshKind::Capsule:
      return {2.0f * radius, std::max(height, 2.0f * radius), 2.0f * radius};
    case MeshKind::Cylinder:
    case MeshKind::Cone:
      return {2.0f * radius, height, 2.0f * radius};
  }
  return size;
}

MeshRecipe meshRecipe(const MeshShape& shape) noexcept {
  MeshRecipe r;
  r.unit.kind = shape.kind;
  if (shape.kind == MeshKind::Capsule) {
    r.unit.radius = shape.radius;
    r.unit.height = std::max(shape.height, 2.0f * shape.radius);
    r.unit.size = glm::vec3(1.0f);
    return r;
  }
  // Every other unit shape fills a 1 x 1 x 1 box (the plane is flat), so the scale is the extents.
  const glm::vec3 e = shape.extents();
  r.scale = {e.x, shape.kind == MeshKind::Plane ? 1.0f : e.y, e.z};
  return r;
}

MeshData generateMesh(const MeshShape& shape, int segments) {
  MeshData data;
  Builder b(data, std::max(4, segments - segments % 4));
  switch (shape.kind) {
    case MeshKind::Box:
      box(b);
      break;
    case MeshKind::Plane:
      plane(b);
      break;
    case MeshKind::Sphere:
      roundColumn(b, 0.5f, 0.0f);
      break;
    case MeshKind::Capsule:
      roundColumn(b, shape.radius, std::max(shape.height - 2.0f * shape.radius, 0.0f));
      break;
    case MeshKind::Cylinder:
      cylinder(b);
      break;
    case MeshKind::Cone:
      cone(b);
      break;
  }
  return data;
}

}  // namespace pounce

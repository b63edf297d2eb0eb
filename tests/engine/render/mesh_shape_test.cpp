#include "engine/render/mesh_shape.h"
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_fixture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>

namespace pounce {
namespace {

TEST(MeshShapes, TrianglesFaceOutAndStayInsideTheShape) {
  const MeshShape shapes[] = {
      {MeshKind::Box, {1, 1, 1}},
      {MeshKind::Sphere},
      {MeshKind::Capsule, {1, 1, 1}, 0.3f, 1.6f},
      {MeshKind::Capsule, {1, 1, 1}, 0.5f, 0.4f},  // shorter than its caps: a sphere
      {MeshKind::Cylinder},
      {MeshKind::Cone},
      {MeshKind::Plane, {1, 1, 1}},
  };
  for (const int segments : {kCoarseSegments, kFineSegments})
    for (const MeshShape& s : shapes) {
      const MeshRecipe recipe = meshRecipe(s);
      const MeshData data = generateMesh(recipe.unit, segments);
      SCOPED_TRACE(std::string(meshKindName(s.kind)) + " in " + std::to_string(segments));
      ASSERT_FALSE(data.indices.empty());
      ASSERT_EQ(data.indices.size() % 3, 0u);
      // A draw reads every vertex an index names: one past the end is read from beyond the
      // buffer the driver was given.
      ASSERT_LT(*std::max_element(data.indices.begin(), data.indices.end()), data.vertices.size());
      const glm::vec3 half =
          recipe.unit.extents() * 0.5f / glm::max(recipe.scale, glm::vec3(1e-6f)) * recipe.scale;
      int facing = 0;
      for (std::size_t i = 0; i < data.indices.size(); i += 3) {
        const glm::vec3 a = data.vertices[data.indices[i]].position;
        const glm::vec3 b = data.vertices[data.indices[i + 1]].position;
        const glm::vec3 c = data.vertices[data.indices[i + 2]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-7f) continue;  // the poles' slivers
        // Every shape is convex around its centre (the plane faces +y).
        const glm::vec3 out = s.kind == MeshKind::Plane ? glm::vec3(0, 1, 0) : (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(n, out), 0.0f) << "triangle " << i / 3;
        ++facing;
      }
      EXPECT_GT(facing, 0);
      for (const MeshVertex& v : data.vertices) {
        EXPECT_LE(std::abs(v.position.x), half.x + 1e-4f);
        EXPECT_LE(std::abs(v.position.y), half.y + 1e-4f);
        EXPECT_LE(std::abs(v.position.z), half.z + 1e-4f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      }
    }
}

TEST(MeshShapes, RecipesScaleUnitShapesToTheAskedSize) {
  const MeshRecipe box = meshRecipe({MeshKind::Box, {2, 3, 4}});
  EXPECT_EQ(box.scale, glm::vec3(2, 3, 4));
  // A cone's radius counts twice across: 0.25 gives a width of 0.5.
  const MeshRecipe cone = meshRecipe({MeshKind::Cone, {1, 1, 1}, 0.25f, 3.0f});
  EXPECT_EQ(cone.scale, glm::vec3(0.5f, 3.0f, 0.5f));
  // Capsules keep round caps: built at their own size, never stretched.
  const MeshRecipe capsule = meshRecipe({MeshKind::Capsule, {1, 1, 1}, 0.3f, 2.0f});
  EXPECT_EQ(capsule.scale, glm::vec3(1.0f));
  EXPECT_EQ(capsule.unit.extents(), glm::vec3(0.6f, 2.0f, 0.6f));
}

TEST(MeshShapes, WorldBoundsFollowTheNode) {
  testing::SceneFixture f;
  Node& n = f.scene->createNode("Table");
  n.setPosition({1, 0, 2});
  n.setLocalScale({2, 1, 1});
  n.setEulerAngles({0, 90, 0});
  auto& r = n.addComponent<MeshRenderer>();
  r.size = {1, 0.5f, 3};
  r.center = {0, 0.25f, 0};
  const Bounds b = r.worldBounds();
  // Turned a quarter about y: x and z trade places (x scaled by 2 first).
  EXPECT_NEAR(b.min.x, 1 - 1.5f, 1e-4f);
  EXPECT_NEAR(b.max.x, 1 + 1.5f, 1e-4f);
  EXPECT_NEAR(b.min.z, 2 - 1.0f, 1e-4f);
  EXPECT_NEAR(b.max.z, 2 + 1.0f, 1e-4f);
  // The centre is 0.25 up and the height 0.5, so y runs from 0.25 - 0.25 to 0.25 + 0.25; the turn
  // about y leaves it alone.
  EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace pounce

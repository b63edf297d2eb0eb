/*
 * Measures collider shapes from outside with rays and compares them with the size that the node's
 * scale, rotation and centre offset should give. A table supplies the shapes, and each gets its
 * own fixture and one step before it is measured. The last test changes fields on a live collider
 * and shows that queries keep the old shape until the next step.
 */
#include "physics_fixture.h"

#include "engine/math/euler.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// Distance from the origin to the shape's surface along +axis, measured by a ray coming back.
float reach(PhysicsFixture& f, const glm::vec3& axis) {
  auto hit = f.world.raycast(axis * 50.0f, -axis);
  // A ray that stops after 49 units gives a reach of 1. A miss gives -1, which the table also uses
  // as an expected value.
  return hit ? 50.0f - hit->distance : -1.0f;
}

TEST(Shapes, FollowTheirNodesScaleRotationAndCentre) {
  struct Case {
    const char* name;
    std::function<void(Node&)> make;
    glm::vec3 extent;  // reach along +x, +y, +z
  };
  const Case cases[] = {
      {"box, scaled",
       [](Node& n) {
         // Scaled, the box measures 2 x 2 x 3, and reach is half of that.
         n.addComponent<BoxCollider>().size = {1, 2, 3};
         n.setLocalScale({2, 1, 1});
       },
       {1, 1, 1.5f}},
      {"sphere takes the largest scale",
       [](Node& n) {
         n.addComponent<SphereCollider>();
         n.setLocalScale({1, 3, 1});
       },
       {1.5f, 1.5f, 1.5f}},
      {"capsule turned onto its side",
       [](Node& n) {
         auto& c = n.addComponent<CapsuleCollider>();
         // The height includes the round ends: lying along x, the capsule reaches 3 / 2 = 1.5.
         c.height = 3;
         n.setRotation(math::fromEulerDegrees({0, 0, 90}));
       },
       {1.5f, 0.5f, 0.5f}},
      {"centre in the node's own frame",
       [](Node& n) {
         auto& c = n.addComponent<SphereCollider>();
         c.center = {0, 2, 0};
         // The centre lands at x = 2, so the far side is at 2.5.
         c.radius = 0.5f;
         n.setRotation(math::fromEulerDegrees({0, 0, -90}));  // local +y is world +x
       },
       {2.5f, -1, -1}},  // rays along y and z pass beside it
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    c.make(f.node("Shape", {0, 0, 0}));
    f.step();
    EXPECT_NEAR(reach(f, {1, 0, 0}), c.extent.x, 1e-3f) << c.name;
    EXPECT_NEAR(reach(f, {0, 1, 0}), c.extent.y, 1e-3f) << c.name;
    EXPECT_NEAR(reach(f, {0, 0, 1}), c.extent.z, 1e-3f) << c.name;
  }
}

TEST(Shapes, ChangesToShapeFieldsTakeEffectAtTheNextStep) {
  PhysicsFixture f;
  auto& box = f.box("Box", {0, 0, 0}, {1, 1, 1});
  f.step();
  box.size = {4, 1, 1};
  EXPECT_NEAR(reach(f, {1, 0, 0}), 0.5f, 1e-3f) << "queries see the last step";
  f.step();
  EXPECT_NEAR(reach(f, {1, 0, 0}), 2.0f, 1e-3f);
  box.isTrigger = true;
  f.step();
  EXPECT_LT(reach(f, {1, 0, 0}), 0.0f) << "now a trigger, which the default query passes";
}

}  // namespace
}  // namespace pounce::testing

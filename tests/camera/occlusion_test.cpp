/*
 * Checks that a piece standing between camera and cat is switched off, and how
 * CameraObjectOcclusion remembers it in prevHit. Each test builds a small scene through load(),
 * advances it by fixed physics steps and then reads the nodes' active state, prevHit and
 * materials. The line of sight runs along z from -10 to 0, so a wall's depth decides whether and
 * in which order it is met. Walls with a renderer share one material, which lets a test tell a
 * change to one piece from a change to them all.
 */
#include "camera/camera_object_occlusion.h"
#include "camera_fixture.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

#include <glm/vec4.hpp>

#include <memory>

using camera_testing::CameraFixture;
using pounce::Node;
using pounce::Scene;

namespace {

// The camera looks along +z at the cat from 10 units away, both at height 1.
const glm::vec3 kCamera{0, 1, -10};
const glm::vec3 kCat{0, 1, 0};
const glm::vec4 kWallColour{0.2f, 0.4f, 0.6f, 1.0f};

class Occlusion : public CameraFixture {
 protected:
  // The constructor body runs after the member initialisers, so `shared` exists here although it
  // is declared at the end of the class.
  Occlusion() { shared->setColor(kWallColour); }

  /// Camera with the component and the cat; the cat gets a collider unless told otherwise.
  static CameraObjectOcclusion& addCameraAndCat(Scene& s, bool catCollider = true) {
    Node& cat = s.createNode("Cat");
    cat.setPosition(kCat);
    if (catCollider) {
      cat.addComponent<pounce::CapsuleCollider>();
    }
    Node& cam = s.createNode("Camera");
    cam.setPosition(kCamera);
    auto& x = cam.addComponent<CameraObjectOcclusion>();
    x.player = &cat;
    return x;
  }
  /// A thin wall across the line of sight at depth z, with a renderer on the shared material.
  Node& addWall(Scene& s, const std::string& name, float z, bool renderer = true) {
    Node& wall = s.createNode(name);
    wall.setPosition({0, 1, z});
    // Centred on x 0 and y 1, the wall covers x from -2 to 2 and y from -1 to 3, well around the
    // line of sight. Moved to x 10 it covers 8 to 12 and is out of the way.
    wall.addComponent<pounce::BoxCollider>().size = {4, 4, 0.5f};
    if (renderer) {
      wall.addComponent<pounce::MeshRenderer>().setSharedMaterial(shared);
    }
    return wall;
  }
  CameraObjectOcclusion& occlusion() { return *at("Camera").getComponent<CameraObjectOcclusion>(); }
  /// What the line of sight meets now.
  Node* lineOfSight() {
    // The ray ends at the cat's centre, 10 units away, so pieces behind the cat are out of reach.
    // Null means that nothing was hit.
    auto hit = physics.raycast(kCamera, kCat - kCamera, 10.0f);
    return hit ? hit->owner() : nullptr;
  }

  std::shared_ptr<pounce::Material> shared = std::make_shared<pounce::Material>();
};

TEST_F(Occlusion, AWallInTheWayIsSwitchedOffAtTheNextStepAndStaysOff) {
  load([&](Scene& s) {
    addCameraAndCat(s);
    addWall(s, "Wall", -5);
    addWall(s, "Aside", -5).setPosition({10, 1, -5});
  });
  Node& wall = at("Wall");
  physicsSteps(1);
  EXPECT_FALSE(wall.activeSelf());
  EXPECT_EQ(occlusion().prevHit.get(), &wall);

  // With the wall off, the ray now meets the cat. That must neither bring the wall back nor clear
  // prevHit, even after 20 more steps.
  physicsSteps(20);
  EXPECT_EQ(lineOfSight(), &at("Cat"));
  EXPECT_FALSE(wall.activeSelf());
  EXPECT_EQ(occlusion().prevHit.get(), &wall);
  EXPECT_TRUE(at("Aside").activeSelf());
}

TEST_F(Occlusion, TwoWallsGoOneStepAfterTheOtherAndTheFirstStaysOff) {
  load([&](Scene& s) {
    addCameraAndCat(s);
    addWall(s, "Near", -6);
    addWall(s, "Far", -3);
  });
  Node& nearWall = at("Near");
  Node& farWall = at("Far");
  // A step deals with the nearest hit only. Near, at -6, shields Far, at -3, until it is off; the
  // next step's ray then reaches Far.
  physicsSteps(1);
  EXPECT_FALSE(nearWall.activeSelf());
  EXPECT_TRUE(farWall.activeSelf());
  EXPECT_EQ(occlusion().prevHit.get(), &nearWall);

  physicsSteps(1);
  EXPECT_FALSE(nearWall.activeSelf());
  EXPECT_FALSE(farWall.activeSelf());
  // prevHit holds a single piece, so Far replaces Near there, and Near stays off without being
  // remembered.
  EXPECT_EQ(occlusion().prevHit.get(), &farWall);
}

TEST_F(Occlusion, NoHitOrTheCatFirstChangesNothing) {
  for (const bool catCollider : {false, true}) {
    SCOPED_TRACE(catCollider ? "the cat is hit first" : "nothing is hit");
    load([&](Scene& s) {
      auto& x = addCameraAndCat(s, catCollider);
      addWall(s, "Behind", 3);  // past the cat: beyond the ray's length
      Node& hidden = addWall(s, "Hidden", -5);
      // Set up as if an earlier step had hidden this piece: it is inactive, so the ray passes
      // through it, and prevHit already points to it. Any change made by the steps would show.
      hidden.setActive(false);
      x.prevHit = &hidden;
    });
    // Confirms that the scene really produces the case named in the trace before the steps are
    // judged.
    EXPECT_EQ(lineOfSight(), catCollider ? &at("Cat") : nullptr);
    physicsSteps(5);
    EXPECT_EQ(occlusion().prevHit.get(), &at("Hidden"));
    EXPECT_FALSE(at("Hidden").activeSelf());
    EXPECT_TRUE(at("Behind").activeSelf());
  }
}

TEST_F(Occlusion, ARigidBodysNodeIsWhatGoesOff) {
  load([&](Scene& s) {
    addCameraAndCat(s);
    Node& shelf = s.createNode("Shelf");
    shelf.setPosition({0, 1, -5});
    shelf.addComponent<pounce::Rigidbody>().isKinematic = true;
    // The renderer sits on the shelf and the collider on its child. Taking the board as the hit
    // piece would leave the shelf on and put the wrong node in prevHit.
    shelf.addComponent<pounce::MeshRenderer>().setSharedMaterial(shared);
    Node& board = s.createNode("Board", &shelf);
    board.addComponent<pounce::BoxCollider>().size = {4, 4, 0.5f};
  });
  physicsSteps(1);
  EXPECT_FALSE(at("Shelf").activeSelf());
  EXPECT_EQ(occlusion().prevHit.get(), &at("Shelf"));
}

TEST_F(Occlusion, APieceWithoutRendererIsOnlyRemembered) {
  load([&](Scene& s) {
    addCameraAndCat(s);
    addWall(s, "Glass", -5, false);
  });
  physicsSteps(3);
  // Without a renderer the piece stays active, so it goes on blocking the ray after three steps,
  // yet prevHit still records it.
  EXPECT_TRUE(at("Glass").activeSelf());
  EXPECT_EQ(occlusion().prevHit.get(), &at("Glass"));
  EXPECT_EQ(lineOfSight(), &at("Glass"));
}

TEST_F(Occlusion, OnlyTheHiddenPiecesOwnMaterialTurnsSeeThrough) {
  load([&](Scene& s) {
    addCameraAndCat(s);
    addWall(s, "Wall", -5);
    // The twin draws with the same shared material but stands aside, so a change made to the
    // shared material instead of a copy would show on it.
    addWall(s, "Twin", -5).setPosition({10, 1, -5});
  });
  physicsSteps(1);
  auto* renderer = at("Wall").getComponent<pounce::MeshRenderer>();
  ASSERT_FALSE(at("Wall").activeSelf());
  ASSERT_TRUE(renderer->hasOwnMaterial());
  // The see-through colour keeps the wall's red, green and blue and lowers only alpha, from 1 to
  // 0.1.
  const glm::vec4 seeThrough{kWallColour.r, kWallColour.g, kWallColour.b, 0.1f};
  EXPECT_EQ(renderer->material().getColor("Color"), seeThrough);
  EXPECT_EQ(shared->color(), kWallColour);
  EXPECT_EQ(at("Twin").getComponent<pounce::MeshRenderer>()->drawnMaterial().color(), kWallColour);

  // Shown again, the piece draws with the see-through copy.
  at("Wall").setActive(true);
  EXPECT_EQ(renderer->drawnMaterial().color(), seeThrough);
  EXPECT_TRUE(renderer->drawnMaterial().blended());
}

}  // namespace

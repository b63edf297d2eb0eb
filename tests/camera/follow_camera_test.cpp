#include "camera/complete_camera_controller.h"
#include "camera_fixture.h"
#include "engine/math/rotation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

using camera_testing::CameraFixture;
using pounce::Node;
using pounce::Scene;

namespace {

const glm::vec3 kCameraStart{0.0f, 5.0f, -10.0f};  // the cat starts at the origin

struct Axes {
  bool x = false, y = false, z = false, xyz = false;
};

// Moves its node by a constant velocity in every update, as the cat's steering does.
class Walker : public pounce::Component {
  POUNCE_COMPONENT(Walker)
 public:
  glm::vec3 velocity{0.0f};
  void update() override {
    node().translate(velocity * static_cast<float>(services().time.deltaTime),
                     pounce::Space::World);
  }
  static void reflect(pounce::Reflector<Walker>&) {}
};

class FollowCamera : public CameraFixture {
 protected:
  /// A cat at the origin and the camera at kCameraStart; the first frame measures the offset.
  CompleteCameraController& build(Axes axes, float speed = 2.0f, bool follow = true) {
    load([&](Scene& s) {
      Node& cat = s.createNode("Cat");
      Node& cam = s.createNode("Camera");
      cam.setPosition(kCameraStart);
      auto& c = cam.addComponent<CompleteCameraController>();
      c.player = &cat;
      c.speed = speed;
      c.FollowX = axes.x;
      c.FollowY = axes.y;
      c.FollowZ = axes.z;
      c.FollowXYZ = axes.xyz;
      c.startFollow = follow;
      cat.addComponent<Walker>();  // updated after the camera: only a late step sees its move
    });
    frames(1);
    return *at("Camera").getComponent<CompleteCameraController>();
  }
  Node& cat() { return at("Cat"); }
  Node& cam() { return at("Camera"); }
};

struct FollowCase {
  std::string name;
  Axes axes;
  glm::vec3 catTo;     // where the cat is put before the frame
  glm::vec3 expected;  // camera position after that one frame
};

void PrintTo(const FollowCase& c, std::ostream* os) {
  *os << c.name;
}

class FollowStep : public FollowCamera, public ::testing::WithParamInterface<FollowCase> {};

// speed 2 at 1/60 s: x steps at most 2 * 10 / 60 = 1/3 unit, z at most 2 / 60.
INSTANTIATE_TEST_SUITE_P(
    Axes, FollowStep,
    ::testing::Values(
        FollowCase{"XStepsAtMostAThird", {.x = true}, {5, 0, 0}, {1.0f / 3.0f, 5, -10}},
        FollowCase{"XLandsOnANearTarget", {.x = true}, {0.2f, 0, 0}, {0.2f, 5, -10}},
        FollowCase{"ZStepsTenTimesSlower", {.z = true}, {0, 0, 5}, {0, 5, -10 + 1.0f / 30.0f}},
        FollowCase{"DiagonalClosesXTenTimesFaster",
                   {.x = true, .z = true},
                   {5, 0, 5},
                   {1.0f / 3.0f, 5, -10 + 1.0f / 30.0f}},
        FollowCase{"XLeavesHeightAndDepth", {.x = true}, {5, 3, 7}, {1.0f / 3.0f, 5, -10}},
        FollowCase{"YIgnoresACatBelowOne", {.y = true}, {0, 0.5f, 0}, {0, 5, -10}},
        FollowCase{"YJumpsForACatAtOneOrAbove", {.y = true}, {0, 1.2f, 0}, {0, 6.2f, -10}},
        FollowCase{"XYZSitsOnTheCatWhateverTheAxes",
                   {.x = true, .y = true, .z = true, .xyz = true},
                   {3, 2, 1},
                   {3, 2, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_P(FollowStep, OneFrame) {
  const FollowCase& c = GetParam();
  build(c.axes);
  cat().setPosition(c.catTo);
  frames(1);
  const glm::vec3 p = cam().position();
  EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
  EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
}

TEST_F(FollowCamera, SeesTheCatWhereThisFramesUpdatesLeftIt) {
  build({.xyz = true});
  cat().getComponent<Walker>()->velocity = {1.5f, 0.3f, -2.0f};
  for (int i = 0; i < 20; ++i) {
    frames(1);
    ASSERT_EQ(cam().position(), cat().position()) << "frame " << i;
  }
  // Each frame's step is its own routine and is gone by the frame's end.
  EXPECT_EQ(scene().routines().count(), 0u);
}

TEST_F(FollowCamera, ClosesTheGapOverFramesAndHoldsTheOffset) {
  build({.x = true, .z = true});
  cat().getComponent<Walker>()->velocity = {0.0f, 0.0f, 1.0f};  // slower than z follows (2/s)
  frames(600);
  const glm::vec3 p = cam().position();
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.z, cat().position().z - 10.0f, 0.05f);
}

TEST_F(FollowCamera, RotateXTurnsTowardTheCatByDtTimesRotSpeed) {
  auto& c = build({});
  const glm::quat catRot = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  cat().setRotation(catRot);
  c.rotateX = true;
  c.rotSpeed = 30.0f;  // half the remaining turn per 1/60 s frame
  frames(1);
  EXPECT_NEAR(pounce::math::angleBetween(cam().rotation(), catRot), 45.0f, 0.01f);

  c.rotSpeed = 90.0f;  // 1.5 per frame: clamped, takes the cat's rotation at once
  frames(1);
  EXPECT_NEAR(pounce::math::angleBetween(cam().rotation(), catRot), 0.0f, 0.01f);
  EXPECT_EQ(cam().position(), kCameraStart);
}

TEST_F(FollowCamera, StoppedFollowingNeitherMovesNorTurnsAndResumesWithTheFirstOffset) {
  auto& c = build({.x = true, .y = true, .z = true}, 600.0f, false);  // z: 10 units a frame
  c.rotateX = true;
  c.rotSpeed = 100.0f;
  cat().setPosition({4, 2, 3});
  cat().setRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
  frames(10);
  EXPECT_EQ(cam().position(), kCameraStart);
  EXPECT_EQ(cam().rotation(), glm::quat(1, 0, 0, 0));

  ASSERT_EQ(c.call("StartFollow", true), "");
  EXPECT_TRUE(c.StartFollow());
  frames(1);
  EXPECT_NEAR(glm::distance(cam().position(), glm::vec3(4, 7, -7)), 0.0f, 1e-4f);
  EXPECT_NEAR(pounce::math::angleBetween(cam().rotation(), cat().rotation()), 0.0f, 0.01f);

  c.setStartFollow(false);
  cat().setPosition({-4, 2, 3});
  frames(3);
  EXPECT_NEAR(glm::distance(cam().position(), glm::vec3(4, 7, -7)), 0.0f, 1e-4f);
}

TEST_F(FollowCamera, FocusOnLooksAtTheTargetFromWhereItIs) {
  auto& c = build({});
  Node& bed = scene().createNode("Bed");
  bed.setPosition({3, 0, 4});
  c.FocusOn(bed);
  EXPECT_EQ(cam().position(), kCameraStart);
  const glm::vec3 toBed = glm::normalize(bed.position() - kCameraStart);
  EXPECT_NEAR(glm::dot(cam().forward(), toBed), 1.0f, 1e-5f);
  EXPECT_NEAR(cam().right().y, 0.0f, 1e-5f);  // no roll
}

}  // namespace

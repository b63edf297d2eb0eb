/*
 * Pins down how a camera turns pixels into world rays and world points back into pixels, and which
 * camera a scene treats as its main one. The fixture publishes a 1080x1920 Screen to the scene's
 * services, and the cameras built by its helper measure pixels against it. Pixels count from the
 * bottom left, and the z of a screen point is the signed depth along the camera's forward axis.
 */
#include "engine/render/camera.h"
#include "engine/render/screen.h"

#include "engine/core/scene_fixture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace pounce {
namespace {

constexpr float kEps = 1e-3f;

void expectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraScene : ::testing::Test {
  testing::SceneFixture f;
  Screen screen;
  void SetUp() override {
    screen.setSize(1080, 1920);
    f.services.provide<Screen>(&screen);
  }
  Camera& camera(const std::string& name, glm::vec3 at, glm::vec3 euler) {
    Node& n = f.scene->createNode(name);
    n.setPosition(at);
    n.setEulerAngles(euler);
    return n.addComponent<Camera>();
  }
};

TEST_F(CameraScene, CentreRayRunsAlongForwardFromTheNearPlane) {
  // Turned about two axes, so a mix-up of axes or signs cannot hide behind a zero.
  Camera& cam = camera("Cam", {1, 2, 3}, {20, 40, 0});
  const Ray ray = cam.screenPointToRay(screen.size() * 0.5f);
  expectNear(ray.direction, cam.node().forward());
  expectNear(ray.origin, cam.node().position() + cam.node().forward() * cam.nearClipPlane);
}

TEST_F(CameraScene, ScreenPointsAndRaysRoundTrip) {
  struct Case {
    bool orthographic;
    glm::vec2 pixel;
    float depth;
  };
  const Case cases[] = {
      {false, {540, 960}, 5},     {false, {0, 0}, 2},    {false, {1080, 1920}, 40},
      {false, {100, 1800}, 0.5f}, {true, {300, 200}, 7}, {true, {1000, 1900}, 30},
  };
  Camera& cam = camera("Cam", {0.5f, 3, -6}, {25, -30, 5});
  for (const Case& c : cases) {
    cam.orthographic = c.orthographic;
    // The ray starts on the near plane, not at the camera, and off-centre perspective rays lean
    // away from forward. So the depth already covered comes off first and the rest is divided by
    // the lean: going from depth 0.3 to 5 with a dot product of 0.8, along would be 4.7 / 0.8 =
    // 5.875.
    const Ray ray = cam.screenPointToRay(c.pixel);
    // The point on the ray at the wanted depth in front of the camera.
    const float along =
        (c.depth - glm::dot(ray.origin - cam.node().position(), cam.node().forward())) /
        glm::dot(ray.direction, cam.node().forward());
    const glm::vec3 world = ray.at(along);
    const glm::vec3 back = cam.worldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.pixel.x, 0.05f) << "ortho " << c.orthographic;
    EXPECT_NEAR(back.y, c.pixel.y, 0.05f) << "ortho " << c.orthographic;
    EXPECT_NEAR(back.z, c.depth, kEps);
  }
}

TEST_F(CameraScene, LeftHandedAxesLandWhereTheyShould) {
  Camera& cam = camera("Cam", {0, 0, 0}, {0, 0, 0});  // looking along +z
  const glm::vec3 right = cam.worldToScreenPoint({1, 0, 5});
  const glm::vec3 up = cam.worldToScreenPoint({0, 1, 5});
  EXPECT_GT(right.x, 540.0f);  // +x is to the right
  EXPECT_NEAR(right.y, 960.0f, kEps);
  EXPECT_GT(up.y, 960.0f);  // +y is up, with the origin at the bottom
  EXPECT_NEAR(cam.worldToScreenPoint({0, 0, -5}).z, -5.0f, kEps);  // behind: negative depth
  // Pixels take the Screen service's size; without one the 1080x1920 default.
  screen.setSize(200, 100);
  // The camera looks straight at the point, so it lands at half the new width: 200 / 2 = 100.
  EXPECT_NEAR(cam.worldToScreenPoint({0, 0, 5}).x, 100.0f, kEps);
  f.services.provide<Screen>(nullptr);
  EXPECT_EQ(cam.screenSize(), glm::vec2(1080, 1920));
}

TEST_F(CameraScene, MainCameraPrefersTheTagThenTheFirstEnabled) {
  EXPECT_EQ(Camera::main(*f.scene), nullptr);
  Camera& first = camera("First", {}, {});
  Camera& second = camera("Second", {}, {});
  Camera& tagged = camera("Tagged", {}, {});
  EXPECT_EQ(Camera::main(*f.scene), &first);
  tagged.node().setTag("MainCamera");
  EXPECT_EQ(Camera::main(*f.scene), &tagged);
  tagged.setEnabled(false);
  EXPECT_EQ(Camera::main(*f.scene), &first);
  tagged.setEnabled(true);
  // Enabled again, the tagged camera is now ruled out by its inactive node alone; with First's
  // node off too, Second is what remains.
  tagged.node().setActive(false);
  first.node().setActive(false);
  EXPECT_EQ(Camera::main(*f.scene), &second);
}

}  // namespace
}  // namespace pounce

// Drawing through a real offscreen context (Mesa llvmpipe): what lands in the back buffer.
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/png_image.h"
#include "engine/render/shader_sources.h"

#include "engine/core/scene_fixture.h"
#include "offscreen_gl.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace pounce {
namespace {

using testing::OffscreenGl;

const glm::vec4 kClear{0.1f, 0.2f, 0.3f, 1.0f};

struct Drawing : ::testing::Test {
  OffscreenGl gl;
  testing::SceneFixture f;
  void SetUp() override { f.services.provide<Screen>(&gl.screen); }

  Camera& camera(glm::vec3 at = {0, 0, -5}, glm::vec3 euler = {0, 0, 0}) {
    Node& n = f.scene->createNode("Camera");
    n.setPosition(at);
    n.setEulerAngles(euler);
    auto& c = n.addComponent<Camera>();
    c.backgroundColor = kClear;
    return c;
  }
  MeshRenderer& shape(const std::string& name, MeshKind kind, glm::vec3 at, glm::vec4 colour) {
    Node& n = f.scene->createNode(name);
    n.setPosition(at);
    auto& r = n.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.material().setColor(colour);
    r.material().unlit = true;  // exact colours on screen
    return r;
  }
  RgbaImage draw() {
    gl.renderer->render(*f.scene);
    return gl.read();
  }
  glm::vec4 centre(const RgbaImage& image) {
    return OffscreenGl::pixel(image, image.width / 2, image.height / 2);
  }
};

void expectColour(glm::vec4 got, glm::vec4 want, float eps = 0.02f) {
  EXPECT_NEAR(got.r, want.r, eps);
  EXPECT_NEAR(got.g, want.g, eps);
  EXPECT_NEAR(got.b, want.b, eps);
}

TEST_F(Drawing, ABoxInFrontOfTheCameraCoversTheCentreOnly) {
  POUNCE_REQUIRE_GL(gl);
  camera();
  shape("Box", MeshKind::Box, {0, 0, 0}, {1, 0, 0, 1}).material().unlit = false;
  const RgbaImage image = draw();
  const glm::vec4 mid = centre(image);
  EXPECT_GT(mid.r, 0.5f);  // lit red: its face towards the camera is in the default light
  EXPECT_LT(mid.g, 0.2f);
  EXPECT_LT(mid.b, 0.2f);
  expectColour(OffscreenGl::pixel(image, 0, 0), kClear);
  expectColour(OffscreenGl::pixel(image, image.width - 1, image.height - 1), kClear);
  EXPECT_EQ(gl.renderer->stats().opaque, 1);
}

TEST_F(Drawing, ShapesAppearOnTheSideTheCameraMathsPuts) {
  POUNCE_REQUIRE_GL(gl);
  Camera& cam = camera();
  shape("Right", MeshKind::Sphere, {1.5f, 0.8f, 0}, {0, 1, 0, 1});
  const RgbaImage image = draw();
  const glm::vec3 p = cam.worldToScreenPoint({1.5f, 0.8f, 0});
  EXPECT_GT(p.x, image.width / 2);
  EXPECT_GT(p.y, image.height / 2);
  expectColour(OffscreenGl::pixel(image, int(p.x), int(p.y)), {0, 1, 0, 1});
  expectColour(OffscreenGl::pixel(image, image.width - 1 - int(p.x), int(p.y)), kClear);
}

TEST_F(Drawing, RoundShapesSmallOnScreenGetFewerSegments) {
  auto triangles = [](int segments) {
    return int(generateMesh(MeshShape{MeshKind::Sphere}, segments).indices.size() / 3);
  };
  ASSERT_LT(triangles(kCoarseSegments), triangles(kFineSegments));
  camera();
  MeshRenderer& ball = shape("Ball", MeshKind::Sphere, {0, 0, 0}, {1, 0, 0, 1});
  draw();  // 1 m across at 5 m is about 36 pixels of the view's 120
  EXPECT_EQ(gl.renderer->stats().triangles, triangles(kCoarseSegments));
  ball.radius = 2.0f;  // about 145 pixels
  const RgbaImage big = draw();
  EXPECT_EQ(gl.renderer->stats().triangles, triangles(kFineSegments));
  expectColour(centre(big), {1, 0, 0, 1});
  ball.node().setPosition({0, 0, 200});
  draw();
  EXPECT_EQ(gl.renderer->stats().triangles, triangles(kCoarseSegments));
}

TEST_F(Drawing, ShapesWhollyOutOfViewAreLeftOutAndOnesAcrossItsEdgeAreDrawn) {
  POUNCE_REQUIRE_GL(gl);
  camera();  // at z -5 looking along +z: about 3.85 m either side at z 0
  shape("Ahead", MeshKind::Box, {0, 0, 0}, {1, 0, 0, 1});
  shape("Behind", MeshKind::Box, {0, 0, -10}, {0, 1, 0, 1});
  shape("FarRight", MeshKind::Sphere, {20, 0, 0}, {0, 1, 0, 1});
  shape("PastTheFarPlane", MeshKind::Box, {0, 0, 2000}, {0, 1, 0, 1});
  shape("AcrossTheLeftEdge", MeshKind::Box, {-4.2f, 0, 0}, {0, 0, 1, 1});
  const RgbaImage image = draw();
  EXPECT_EQ(gl.renderer->stats().opaque, 2);
  EXPECT_EQ(gl.renderer->stats().culled, 3);
  expectColour(centre(image), {1, 0, 0, 1});
  expectColour(OffscreenGl::pixel(image, 0, image.height / 2), {0, 0, 1, 1});
}

TEST_F(Drawing, MeshesOfOneShapeShareADrawAndKeepTheirOwnPlaceAndColour) {
  POUNCE_REQUIRE_GL(gl);
  Camera& cam = camera();
  const glm::vec3 at[3] = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  const glm::vec4 colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (int i = 0; i < 3; ++i) shape("Box" + std::to_string(i), MeshKind::Box, at[i], colours[i]);
  // A mirrored box turns its triangles the other way: its own draw, still seen from outside.
  MeshRenderer& mirrored = shape("Mirrored", MeshKind::Box, {0, 1.6f, 0}, {1, 1, 0, 1});
  mirrored.node().setLocalScale({-1, 1, 1});
  const RgbaImage image = draw();
  EXPECT_EQ(gl.renderer->stats().drawCalls, 2);
  EXPECT_EQ(gl.renderer->stats().opaque, 4);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 p = cam.worldToScreenPoint(at[i]);
    expectColour(OffscreenGl::pixel(image, int(p.x), int(p.y)), colours[i]);
  }
  const glm::vec3 up = cam.worldToScreenPoint({0, 1.6f, 0});
  expectColour(OffscreenGl::pixel(image, int(up.x), int(up.y)), {1, 1, 0, 1});
}

TEST_F(Drawing, APlaneIsSeenFromAboveOnly) {
  POUNCE_REQUIRE_GL(gl);
  Camera& cam = camera({0, 4, 0}, {90, 0, 0});  // looking straight down
  auto& plane = shape("Floor", MeshKind::Plane, {0, 0, 0}, {1, 1, 0, 1});
  plane.size = {4, 1, 4};
  expectColour(centre(draw()), {1, 1, 0, 1});
  cam.node().setPosition({0, -4, 0});
  cam.node().setEulerAngles({-90, 0, 0});  // from below, looking up at its back
  expectColour(centre(draw()), kClear);
}

TEST_F(Drawing, BlendedObjectsGoOverOpaqueOnesWhateverTheirOrder) {
  POUNCE_REQUIRE_GL(gl);
  camera();
  // The glass is made first and stands in front: drawn after the wall anyway.
  auto& glass = shape("Glass", MeshKind::Box, {0, 0, -1}, {0, 0, 1, 0.5f});
  shape("Wall", MeshKind::Box, {0, 0, 1}, {1, 0, 0, 1});
  const RgbaImage image = draw();
  expectColour(centre(image), {0.5f, 0, 0.5f, 1}, 0.03f);
  EXPECT_EQ(gl.renderer->stats().transparent, 1);
  // An opaque glass hides the wall.
  glass.material().setColor({0, 0, 1, 1});
  expectColour(centre(draw()), {0, 0, 1, 1});
}

TEST_F(Drawing, BlendedObjectsAreSortedBackToFront) {
  POUNCE_REQUIRE_GL(gl);
  camera();
  // Near first in creation order: unsorted, the far one would be drawn over the near one.
  shape("Near", MeshKind::Box, {0, 0, -1}, {0, 1, 0, 0.5f});
  shape("Far", MeshKind::Box, {0, 0, 1}, {1, 0, 0, 0.5f});
  // Over the clear colour: far red first, then near green on top.
  const glm::vec3 farOnClear = glm::mix(glm::vec3(kClear), glm::vec3(1, 0, 0), 0.5f);
  const glm::vec3 expected = glm::mix(farOnClear, glm::vec3(0, 1, 0), 0.5f);
  expectColour(centre(draw()), glm::vec4(expected, 1), 0.03f);
}

TEST_F(Drawing, ShadowCastersDarkenTheFloorBelowThem) {
  POUNCE_REQUIRE_GL(gl);
  Camera& cam = camera({0, 5, 0}, {90, 0, 0});
  auto& floor = shape("Floor", MeshKind::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1});
  floor.size = {10, 1, 10};
  Node& cat = f.scene->createNode("Cat");
  cat.setPosition({0, 0.5f, 0});
  auto& caster = cat.addComponent<ShadowCaster>();
  caster.radius = 1.0f;
  const RgbaImage image = draw();
  auto at = [&](glm::vec3 world) {
    const glm::vec3 p = cam.worldToScreenPoint(world);
    return OffscreenGl::pixel(image, int(p.x), int(p.y));
  };
  const float under = centre(image).r;
  EXPECT_LT(under, 0.6f);
  // The disc (2.25 m across at this height) fades towards its rim; its square's corners,
  // past the rim, keep the floor's colour.
  const float partWay = at({0.675f, 0, 0}).r;
  EXPECT_GT(partWay, under + 0.05f);
  EXPECT_LT(partWay, 0.75f);
  expectColour(at({1.0f, 0, 1.0f}), {0.8f, 0.8f, 0.8f, 1});
  EXPECT_EQ(gl.renderer->stats().shadows, 1);
  cat.setPosition({0, 0.5f + caster.maxDistance, 0});  // too high: no disc
  expectColour(centre(draw()), {0.8f, 0.8f, 0.8f, 1});
}

TEST_F(Drawing, ParticlesShowAsBillboardsFacingTheCamera) {
  POUNCE_REQUIRE_GL(gl);
  camera({0, 0, -3}, {0, 0, 0});
  Node& n = f.scene->createNode("Sparks");
  auto& e = n.addComponent<ParticleEffect>();
  e.startSpeed = 0;
  e.burstCount = 1;
  e.rateOverTime = 0;
  e.startSize = 1.0f;
  e.endSize = 1.0f;
  e.startColor = e.endColor = {1, 1, 1, 1};
  f.scene->wake();  // plays on awake: one still particle at the origin
  ASSERT_EQ(e.particles().size(), 1u);
  const RgbaImage image = draw();
  expectColour(centre(image), {1, 1, 1, 1}, 0.05f);
  expectColour(OffscreenGl::pixel(image, 2, 2), kClear);
  EXPECT_EQ(gl.renderer->stats().particles, 1);
}

TEST_F(Drawing, OverlaysDrawOnTopWithClipping) {
  POUNCE_REQUIRE_GL(gl);
  camera();
  shape("Box", MeshKind::Box, {0, 0, 0}, {1, 0, 0, 1});
  std::vector<std::uint8_t> pixels = {0, 255, 0, 255, 0, 0, 255, 255};  // one row: green, blue
  auto tex = Texture2D::fromRgba(2, 1, pixels);
  ASSERT_TRUE(tex);
  gl.renderer->overlays().add([&](Painter2D& p) {
    const glm::vec2 s = p.screenSize();
    p.pushClip({{0, 0}, {s.x * 0.5f, s.y}});  // the left half only
    p.fillRect({{0, 0}, s}, {1, 1, 1, 1});
    p.popClip();
    p.drawTexture({{s.x - 20, 0}, {s.x, 10}}, *tex);
  });
  const RgbaImage image = draw();
  expectColour(OffscreenGl::pixel(image, 5, image.height / 2), {1, 1, 1, 1});
  expectColour(OffscreenGl::pixel(image, image.width - 40, image.height - 2),
               kClear);  // clipped away
  expectColour(OffscreenGl::pixel(image, image.width - 17, 5), {0, 1, 0, 1}, 0.05f);
  expectColour(OffscreenGl::pixel(image, image.width - 3, 5), {0, 0, 1, 1}, 0.05f);
  // The box shows through on the right of the centre, where nothing was painted.
  expectColour(OffscreenGl::pixel(image, image.width / 2 + 3, image.height / 2), {1, 0, 0, 1});
}

// The warm-up draws with every state the renderer has; none of it may show in the next frame
// or change how that frame draws.
TEST_F(Drawing, AFrameAfterTheWarmUpIsTheFrameWithoutIt) {
  POUNCE_REQUIRE_GL(gl);
  camera({0, 3, -4}, {35, 0, 0});
  shape("Floor", MeshKind::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}).size = {6, 1, 6};
  shape("Ball", MeshKind::Sphere, {0.5f, 0.6f, 0}, {0.2f, 0.4f, 0.9f, 1});
  shape("Glass", MeshKind::Box, {-0.6f, 0.5f, -0.5f}, {0.9f, 0.2f, 0.2f, 0.5f});
  f.scene->find("/Ball")->addComponent<ShadowCaster>();
  auto tex = Texture2D::fromRgba(1, 1, {0, 255, 0, 255});
  gl.renderer->overlays().add([&](Painter2D& p) {
    p.fillRoundedRect({{4, 4}, {40, 20}}, 6.0f, {1, 1, 1, 0.7f});
    p.drawTexture({{50, 4}, {60, 14}}, *tex);
  });
  gl.renderer->warmUp();  // before the first frame, as a start-up does
  const RgbaImage first = draw();
  const RgbaImage plain = draw();
  EXPECT_EQ(first.pixels, plain.pixels);
  gl.renderer->warmUp();  // and between frames
  EXPECT_EQ(draw().pixels, plain.pixels);
}

TEST_F(Drawing, ScreenshotIsAReadablePngOfTheFrame) {
  POUNCE_REQUIRE_GL(gl);
  camera();
  shape("Box", MeshKind::Box, {0, 0, 0}, {1, 0, 0, 1});
  gl.renderer->render(*f.scene);
  const auto path = std::filesystem::temp_directory_path() /
                    ("pounce_shot_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(writeScreenshotPng(path, error)) << error;
  RgbaImage image;
  ASSERT_TRUE(readPng(path, image, error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(image.width, gl.screen.width());
  EXPECT_EQ(image.height, gl.screen.height());
  // Rows run top down in the file: the top-left is the clear colour, the middle is red.
  expectColour(OffscreenGl::pixel(image, image.width / 2, image.height / 2), {1, 0, 0, 1});
  expectColour(OffscreenGl::pixel(image, 0, image.height - 1), kClear);
  EXPECT_EQ(image.pixels[3], 255);

  EXPECT_FALSE(writeScreenshotPng("/nonexistent-folder/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

TEST(ScreenshotWithoutGl, SaysWhy) {
  std::string error;
  EXPECT_FALSE(writeScreenshotPng("never.png", error));
  EXPECT_NE(error.find("no GL context"), std::string::npos) << error;
}

TEST(GlslEs, EveryShaderBuildsAndDrawsInAnEs30Context) {
  OffscreenGl gl(64, 64, GlApi::Es30);
  POUNCE_REQUIRE_GL(gl);  // Renderer::create built every shader as GLSL ES 3.00
  EXPECT_NE(gl.window->glDescription().find("OpenGL ES"), std::string::npos)
      << gl.window->glDescription();
  testing::SceneFixture f;
  Node& cam = f.scene->createNode("Camera");
  cam.setPosition({0, 0, -5});
  cam.addComponent<Camera>();
  auto& box = f.scene->createNode("Box").addComponent<MeshRenderer>();
  box.material().setColor({0, 1, 0, 1});
  box.material().unlit = true;
  gl.renderer->render(*f.scene);
  expectColour(OffscreenGl::pixel(gl.read(), 32, 32), {0, 1, 0, 1});
}

}  // namespace
}  // namespace pounce

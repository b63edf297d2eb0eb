/*
 * Checks how materials are read from JSON, when they count as blended, and how a mesh renderer
 * shares or copies them. The file tests write small texts into a temporary folder and load them
 * back, looking at the values or at the error text. The copy tests hang on one rule:
 * sharedMaterial names the common object, material() makes a private copy at its first call, and
 * drawnMaterial is that copy once there is one.
 */
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace pounce {
namespace {

class MaterialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder,
    // which TearDown deletes whole.
    dir_ =
        std::filesystem::temp_directory_path() / ("pounce_material_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    // The stream is a temporary: it closes at the end of this statement, so the text is written
    // out before the path is returned.
    std::ofstream(p) << text;
    return p;
  }
  std::filesystem::path dir_;
};

TEST_F(MaterialFiles, ReadsEveryKey) {
  const auto path = write(
      "wall.json", R"({"color": [0.5, 0.25, 1], "colors": {"EmissionColor": [0.1, 0.2, 0.3, 1]},
                                           "transparent": true, "glossiness": 0.7, "unlit": true})");
  std::string error;
  auto m = loadMaterial(path, error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->color(), glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));  // three numbers: opaque
  EXPECT_EQ(m->getColor("Color"), m->color());                // the main colour is "Color"
  EXPECT_EQ(m->getColor("EmissionColor"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_TRUE(m->transparent);
  EXPECT_TRUE(m->unlit);
  EXPECT_FLOAT_EQ(m->glossiness, 0.7f);
}

TEST_F(MaterialFiles, BadFilesNameTheFileAndTheKey) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"color": "red"})", "\"color\" should be an array of 3 or 4 numbers"},
      {R"({"colors": {"Rim": [1, 2]}})", "\"colors.Rim\""},
      {R"({"glossiness": 3})", "\"glossiness\" should be a number from 0 to 1"},
      {R"({"transparent": 1})", "\"transparent\" should be true or false"},
      {R"({"colour": [1, 1, 1]})", "unknown key \"colour\""},
      {R"([1, 2])", "expected an object"},
      {R"({"color": [1, 1)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same bad.json, as opening an ofstream truncates what was there.
    const auto path = write("bad.json", c.text);
    std::string error;
    EXPECT_FALSE(loadMaterial(path, error)) << c.text;
    EXPECT_NE(error.find(path.generic_string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(loadMaterial(dir_ / "missing.json", error));
  EXPECT_NE(error.find("missing.json: cannot open"), std::string::npos) << error;
}

TEST(MaterialBlending, FollowsTheFlagOrTheMainAlpha) {
  Material m;
  EXPECT_FALSE(m.blended());
  m.setColor("Color", {1, 1, 1, 0.1f});
  EXPECT_TRUE(m.blended());
  // Alpha goes back to 1 first, so that the flag alone can make the next check true.
  m.setColor({1, 1, 1, 1});
  m.transparent = true;
  EXPECT_TRUE(m.blended());
}

TEST(MaterialCopy, OwnCopyLeavesTheSharedOneAndOthersAlone) {
  testing::SceneFixture f;
  auto shared = std::make_shared<Material>();
  shared->setColor({0.2f, 0.4f, 0.6f, 1.0f});
  auto& a = f.scene->createNode("A").addComponent<MeshRenderer>();
  auto& b = f.scene->createNode("B").addComponent<MeshRenderer>();
  a.setSharedMaterial(shared);
  b.setSharedMaterial(shared);

  EXPECT_FALSE(a.hasOwnMaterial());
  // This call makes the copy. The reference is kept to show below that a second call returns the
  // same object; it is not used once setSharedMaterial has dropped the copy.
  Material& own = a.material();
  EXPECT_EQ(own.color(), shared->color());  // the copy starts as the shared one
  own.setColor("Color", {0.2f, 0.4f, 0.6f, 0.1f});
  own.setColor("Tint", {1, 0, 0, 1});

  EXPECT_EQ(&a.material(), &own);  // made once
  EXPECT_EQ(a.drawnMaterial().color().a, 0.1f);
  EXPECT_EQ(shared->color().a, 1.0f);
  EXPECT_FALSE(shared->hasColor("Tint"));
  EXPECT_EQ(&b.drawnMaterial(), shared.get());
  EXPECT_EQ(a.sharedMaterial(), shared);

  // Naming a shared material again drops the copy.
  a.setSharedMaterial(shared);
  EXPECT_FALSE(a.hasOwnMaterial());
  EXPECT_EQ(&a.drawnMaterial(), shared.get());
}

TEST(MaterialCopy, WithoutASharedMaterialTheCopyIsPlainWhite) {
  testing::SceneFixture f;
  auto& r = f.scene->createNode("A").addComponent<MeshRenderer>();
  // Read before material() is called, so this is the fallback with neither a shared material nor a
  // copy.
  EXPECT_EQ(r.drawnMaterial().color(), glm::vec4(1.0f));
  r.material().setColor({0, 1, 0, 1});
  EXPECT_EQ(r.drawnMaterial().color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(r.sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace pounce

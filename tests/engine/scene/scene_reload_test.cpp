/*
 * Loads one scene file several times through the same asset library, replacing the scene between
 * good loads to start from an empty one. A new load must follow a changed file, and a faulty file
 * must give the same problems each time.
 */
#include "scene_test_fixture.h"

namespace pounce::testing {
namespace {

// Every level start loads the same file again: it is read once, until it changes on disk.
TEST_F(SceneFileTest, AReloadBuildsAfreshFromTheFileAsLastWritten) {
  const auto file = write(
      "level.json", R"({"nodes": [{"name": "A", "components": [{"type": "Mover", "speed": 2}]}]})");
  ASSERT_TRUE(load("level.json").ok());
  scene = std::make_unique<Scene>(services);
  ASSERT_TRUE(load("level.json").ok());
  EXPECT_FLOAT_EQ(component("/A").speed, 2.0f) << "the second build has its own fresh nodes";

  write("level.json",
        R"({"nodes": [{"name": "A", "components": [{"type": "Mover", "speed": 5}]}]})");
  // Both texts have the same length and may be written within one tick of the file clock. Moving
  // the time forward by two seconds makes the change visible.
  std::filesystem::last_write_time(
      file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  scene = std::make_unique<Scene>(services);
  ASSERT_TRUE(load("level.json").ok());
  EXPECT_FLOAT_EQ(component("/A").speed, 5.0f);
}

TEST_F(SceneFileTest, ABrokenFileReportsItsProblemsOnEveryLoad) {
  write("broken.json", R"({"nodes": [{"name": "A", "components": [{"type": "Nothing"}]}]})");
  const LoadReport first = load("broken.json");
  const LoadReport second = load("broken.json");
  ASSERT_FALSE(first.ok());
  EXPECT_EQ(lines(first), lines(second));
  EXPECT_EQ(scene->find("/A"), nullptr);
}

}  // namespace
}  // namespace pounce::testing

/*
 * Checks which asset paths are accepted and that one file is loaded once. The set-up builds a
 * folder beside the assets, links that lead out of them or stay within, and a pipe. The tests then
 * compare error texts and watch noteLoads, which tells whether the loader ran.
 */
#include "scene_test_fixture.h"

#include <sys/stat.h>

namespace pounce::testing {
namespace {

struct AssetPathTest : SceneFileTest {
  void SetUp() override {
    SceneFileTest::SetUp();
    write("assets/notes/a.txt", "a\n");
    write("outside/secret.txt", "secret\n");
    std::filesystem::create_symlink(dir / "outside", dir / "assets/escape");
    std::filesystem::create_symlink(dir / "outside/secret.txt", dir / "assets/secret_link.txt");
    std::filesystem::create_symlink(dir / "assets/notes/a.txt", dir / "assets/a_link.txt");
    // A fatal check in SetUp keeps the test body from running without the pipe.
    ASSERT_EQ(::mkfifo((dir / "assets/pipe").c_str(), 0600), 0);  // reading it would never end
  }
};

TEST_F(AssetPathTest, PathsThatLeaveTheAssetsFolderOrNameNoFileAreRefused) {
  struct Case {
    const char* path;
    const char* found;
  };
  // A path with .. is refused by its spelling: notes/../a.txt would still end up inside the
  // folder, yet it gets the same message as one that climbs out.
  const Case cases[] = {
      {"../outside/secret.txt",
       R"("../outside/secret.txt" (an asset path that leaves the assets folder))"},
      {"notes/../../outside/secret.txt",
       R"("notes/../../outside/secret.txt" (an asset path that leaves the assets folder))"},
      {"notes/../a.txt", R"("notes/../a.txt" (an asset path that leaves the assets folder))"},
      {"escape/secret.txt",
       R"("escape/secret.txt" (an asset path that leaves the assets folder, through a link))"},
      {"secret_link.txt",
       R"("secret_link.txt" (an asset path that leaves the assets folder, through a link))"},
      {"/etc/hostname",
       R"("/etc/hostname" (an absolute path: asset paths are relative to the assets folder))"},
      {"notes/b.txt", R"("notes/b.txt" (no such file in the assets folder))"},
      {"notes", R"("notes" (a folder, not a file))"},
      {"pipe", R"("pipe" (not a regular file))"},
      {"", "an empty text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(assets.resolve(c.path, error));
    EXPECT_EQ(error, c.found);
    EXPECT_EQ(assets.load<Note>(c.path, error), nullptr);
  }
  EXPECT_EQ(noteLoads, 0) << "the loader never sees a refused path";
}

TEST_F(AssetPathTest, OneFileIsOneAssetHoweverItIsNamed) {
  std::string error;
  const auto a = assets.load<Note>("notes/a.txt", error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->text, "a");
  EXPECT_EQ(assets.load<Note>("notes/./a.txt", error), a);
  EXPECT_EQ(assets.load<Note>("a_link.txt", error), a)
      << "a link inside the folder is the file it names";
  // Three spellings, one loader run: the plain path, the one with a dot and the link all gave the
  // same asset.
  EXPECT_EQ(noteLoads, 1);
  assets.clear();
  EXPECT_NE(assets.load<Note>("notes/a.txt", error), nullptr);
  EXPECT_EQ(noteLoads, 2) << "clear forgets what was loaded";
}

// No loader is registered for this type; the path used with it names a real file, so the path
// cannot be what fails.
struct Unloadable {
  static constexpr const char* AssetKind = "an unloadable thing";
};

TEST_F(AssetPathTest, AnAssetTypeWithoutALoaderIsReportedByName) {
  std::string error;
  EXPECT_EQ(assets.load(typeid(Unloadable), "notes/a.txt", error), nullptr);
  // The type's name is looked for apart from the sentence, since typeid names differ between
  // compilers.
  EXPECT_NE(error.find("no loader is registered for assets of type "), std::string::npos) << error;
  EXPECT_NE(error.find("Unloadable"), std::string::npos) << error;
}

TEST_F(AssetPathTest, ATemplateThroughALinkOutOfTheFolderIsAProblemOfTheScene) {
  write("outside/item.json", R"({ "name": "Item" })");
  write("house.json", R"({ "nodes": [ { "template": "escape/item.json" } ] })");
  EXPECT_EQ(
      lines(load("house.json")),
      std::vector<std::string>{
          R"(house.json:1:16: /nodes/0/template: expected the path of a template file in the assets folder, found "escape/item.json" (an asset path that leaves the assets folder, through a link))"});
}

}  // namespace
}  // namespace pounce::testing

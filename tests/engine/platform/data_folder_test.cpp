/*
 * Checks how the data folder is chosen, created and reported when it cannot be used, and how long
 * a scratch folder lives. The environment and the current folder belong to the whole process, so
 * the tests change them only for a limited stretch and put them back. Real folders are made under
 * a temporary one, so results are checked on disk as well as by the returned path.
 */
#include "engine/platform/data_folder.h"

#include "platform_fixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pounce {
namespace {

namespace fs = std::filesystem;
using test::EnvOverride;
using test::TempDir;

TEST(DataFolder, ChoosesOverrideThenXdgThenHomeAndCreatesIt) {
  TempDir dir;
  const std::string home = (dir / "home").string();
  const std::string xdg = (dir / "xdg").string();
  // An XDG value counts only when it is an absolute path; empty, relative and unset values all
  // fall through to HOME. The override is used as given, while the other two sources get a
  // "pounce" folder added.
  const struct {
    const char* name;
    std::optional<fs::path> overrideDir;
    std::optional<std::string> xdg;
    fs::path expected;
  } cases[] = {
      {"override", dir / "given" / "deep", xdg, dir / "given" / "deep"},
      {"xdg", std::nullopt, xdg, dir / "xdg" / "pounce"},
      {"empty xdg", std::nullopt, "", dir / "home" / ".local" / "share" / "pounce"},
      {"relative xdg", std::nullopt, "relative/data", dir / "home" / ".local" / "share" / "pounce"},
      {"no xdg", std::nullopt, std::nullopt, dir / "home" / ".local" / "share" / "pounce"},
  };
  EnvOverride homeEnv("HOME", home);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt on each pass, so one row's value is undone before the next row sets its own.
    EnvOverride xdgEnv("XDG_DATA_HOME", c.xdg);
    const DataFolder folder = resolveDataFolder(c.overrideDir);
    ASSERT_TRUE(folder) << folder.error;
    EXPECT_EQ(folder.path, c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

TEST(DataFolder, RelativeOverrideBecomesAbsolute) {
  TempDir dir;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  const DataFolder folder = resolveDataFolder(fs::path("rel") / ".." / "data");
  // Restored before the first ASSERT, which would leave the test early and strand later tests in a
  // folder that is about to be removed.
  fs::current_path(previous);
  ASSERT_TRUE(folder) << folder.error;
  EXPECT_EQ(folder.path, dir / "data");
  EXPECT_TRUE(fs::is_directory(dir / "data"));
}

TEST(DataFolder, FailuresNameTheFolder) {
  TempDir dir;
  // A regular file cannot have children, so creating a folder beneath it fails whatever the user's
  // permissions are.
  std::ofstream(dir / "taken") << "a file where the folder should be";
  const DataFolder blocked = resolveDataFolder(dir / "taken" / "pounce");
  EXPECT_FALSE(blocked);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // system's own reason after the bracket is left open.
  EXPECT_EQ(
      blocked.error.rfind(
          "data folder: [" + (dir / "taken" / "pounce").string() + "] cannot be created (", 0),
      0u)
      << blocked.error;
  EXPECT_NE(blocked.error.find("pass --data-dir DIR"), std::string::npos);

  const DataFolder notAFolder = resolveDataFolder(dir / "taken");
  EXPECT_FALSE(notAFolder);
  EXPECT_NE(notAFolder.error.find("[" + (dir / "taken").string() + "]"), std::string::npos)
      << notAFolder.error;

  EnvOverride home("HOME", std::nullopt);
  EnvOverride xdg("XDG_DATA_HOME", std::nullopt);
  const DataFolder nowhere = resolveDataFolder(std::nullopt);
  EXPECT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error,
            "data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
}

TEST(DataFolder, AScratchFolderIsFreshForEachRunAndGoesWithItsFiles) {
  std::string error;
  auto first = ScratchDataFolder::create(error);
  auto second = ScratchDataFolder::create(error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(first->path(), second->path());
  EXPECT_TRUE(fs::is_empty(first->path()));
  std::ofstream(first->path() / "settings.db") << "x";
  // Copied out first, because the scratch object that holds the path is destroyed on the next
  // line.
  const fs::path gone = first->path();
  first.reset();
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::exists(second->path()));
}

}  // namespace
}  // namespace pounce

/*
 * Checks the settings store in normal use: typed reads with a default, conversion between kinds,
 * commits, and the listener for writes. A set is visible to reads at once but stays pending until
 * commit writes it to the SQLite file, so several tests close the store and open it again to see
 * what really reached the disk. Log lines are counted exactly, because a repeated problem must
 * warn once and not on each read or retry. Each test has its own temporary folder, so no settings
 * carry over.
 */
#include "engine/platform/settings_store.h"

#include "platform_fixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace pounce {
namespace {

using test::LogRecorder;
using test::TempDir;

// Hands ownership to the caller. A failed open is recorded but does not stop the test, and the
// pointer may then be null.
std::unique_ptr<SettingsStore> openStore(const std::filesystem::path& file) {
  auto opened = SettingsStore::open(file);
  EXPECT_TRUE(opened) << opened.error;
  return std::move(opened.store);
}

TEST(SettingsStore, EmptyStoreGivesDefaults) {
  TempDir dir;
  LogRecorder log;
  auto store = openStore(dir / "settings.db");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("CurrentLevel", 0), 0);
  EXPECT_EQ(store->getInt("PowerPlayer", -7), -7);
  EXPECT_EQ(store->getFloat("totalCash", 2.5f), 2.5f);
  EXPECT_EQ(store->getString("Music", "On"), "On");
  EXPECT_FALSE(store->hasKey("Music"));
  EXPECT_FALSE(store->movedAsideTo());
  EXPECT_TRUE(log.lines.empty());
  // Opening alone creates the file, before anything is set or committed.
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.db"));
}

TEST(SettingsStore, WritesReadBackAtOnce) {
  TempDir dir;
  // Nothing is committed in this test, so the reads below are answered from pending writes.
  auto store = openStore(dir / "settings.db");
  store->setInt("CurrentLevel", 3);
  store->setFloat("totalCash", 110.5f);
  store->setString("Music", "Off");

  EXPECT_EQ(store->getInt("CurrentLevel", 0), 3);
  EXPECT_EQ(store->getFloat("totalCash", 0.0f), 110.5f);
  EXPECT_EQ(store->getString("Music", "On"), "Off");
  EXPECT_TRUE(store->hasKey("Music"));
}

// A value of another kind is read when it converts exactly, so cash kept as the text "500" is not
// lost; what does not convert, or is not finite, reads as the default with one warning naming the
// key, and stays stored until the key is set.
TEST(SettingsStore, OtherKindsReadWhenTheyConvertExactlyAndOtherwiseWarnOnce) {
  TempDir dir;
  auto store = openStore(dir / "settings.db");
  test::LogRecorder log;
  store->setString("cashText", "500");
  store->setString("fraction", "37.5");
  // 16777216 is 2^24, up to which a float holds every whole number. The next one, 16777217, has no
  // exact float and would be rounded, so it must not be read as one.
  store->setInt("levelInt", 16777216);
  store->setInt("inexact", 16777217);
  store->setFloat("whole", 3.0f);
  store->setFloat("half", 2.5f);
  store->setFloat("inf", std::numeric_limits<float>::infinity());
  store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store->setString("word", "lots");
  store->setString("spaced", " 5");
  // A well-formed number, but above the largest float, about 3.4e38.
  store->setString("beyond", "1e39");

  EXPECT_EQ(store->getFloat("cashText", -1), 500.0f);
  EXPECT_EQ(store->getFloat("fraction", -1), 37.5f);
  EXPECT_EQ(store->getInt("cashText", -1), 500);
  EXPECT_EQ(store->getFloat("levelInt", -1), 16777216.0f);
  EXPECT_EQ(store->getInt("whole", -1), 3);
  EXPECT_EQ(store->getString("whole", "-"), "3");
  EXPECT_EQ(store->getString("levelInt", "-"), "16777216");
  EXPECT_TRUE(log.lines.empty());

  // The flag picks the getter that must fail: 2.5 is a fine float but no int, so "half" is read as
  // an int.
  const std::vector<std::pair<std::string, bool>> unreadable = {
      {"inexact", true}, {"half", false},   {"inf", true},   {"nan", true},
      {"word", true},    {"spaced", false}, {"beyond", true}};
  for (const auto& [key, asFloat] : unreadable) {
    // The second read must give the default again without adding a line to the log.
    for (int twice = 0; twice < 2; ++twice) {
      if (asFloat) {
        EXPECT_EQ(store->getFloat(key, -1), -1.0f) << key;
      } else {
        EXPECT_EQ(store->getInt(key, -1), -1) << key;
      }
    }
    EXPECT_TRUE(store->hasKey(key)) << "kept as written: " << key;
  }
  ASSERT_EQ(log.lines.size(), unreadable.size()) << "one warning per key";
  // The warnings come in the order of the reads, so line i belongs to key i.
  for (std::size_t i = 0; i < unreadable.size(); ++i) {
    EXPECT_EQ(log.lines[i].level, log::Level::Warning);
    EXPECT_NE(log.lines[i].text.find("key \"" + unreadable[i].first + "\""), std::string::npos)
        << log.lines[i].text;
  }
  EXPECT_EQ(store->getString("nan", "-"), "-");
}

TEST(SettingsStore, ValuesSurviveReopenOnlyAfterCommit) {
  TempDir dir;
  const auto file = dir / "settings.db";
  // The length is given because a plain C string would end at the zero byte and lose the "b".
  const std::string withNul("a\0b", 3);
  {
    auto store = openStore(file);
    store->setInt("min", std::numeric_limits<std::int32_t>::min());
    store->setInt("max", std::numeric_limits<std::int32_t>::max());
    store->setFloat("tenth", 0.1f);
    store->setFloat("huge", std::numeric_limits<float>::max());
    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->setString("empty", "");
    store->setString("text", "Grüße, 猫");
    store->setString("nul", withNul);
    store->setInt("rewritten", 1);
    store->setInt("rewritten", 2);
    // Pending writes are counted by key: ten sets, but "rewritten" was set twice and counts once.
    EXPECT_EQ(store->pendingCount(), 9u);
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(store->pendingCount(), 0u);

    // Set after the commit and dropped when the scope closes the store, so "rewritten" must come
    // back as 2, not 3.
    store->setInt("rewritten", 3);
    store->setInt("uncommitted", 1);
  }
  auto store = openStore(file);
  EXPECT_EQ(store->getInt("min", 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->getInt("max", 0), std::numeric_limits<std::int32_t>::max());
  // Exact comparison is meant: a float must survive storage bit for bit, even one like 0.1 that
  // has no exact binary form.
  EXPECT_EQ(store->getFloat("tenth", 0.0f), 0.1f);
  EXPECT_EQ(store->getFloat("huge", 0.0f), std::numeric_limits<float>::max());
  EXPECT_TRUE(store->hasKey("nan")) << "kept as written";
  EXPECT_EQ(store->getFloat("nan", 7.0f), 7.0f) << "but never read as a number";
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getString("empty", "default"), "");
  EXPECT_EQ(store->getString("text", ""), "Grüße, 猫");
  EXPECT_EQ(store->getString("nul", ""), withNul);
  EXPECT_EQ(store->getInt("rewritten", 0), 2);
  EXPECT_FALSE(store->hasKey("uncommitted"));
}

// Another connection holds the write lock: any SQLite work in commit() would fail on it.
TEST(SettingsStore, CommitWithNothingPendingDoesNoSqliteWorkAndFailedCommitsRetry) {
  TempDir dir;
  const auto file = dir / "settings.db";
  auto store = openStore(file);
  store->setInt("CurrentLevel", 1);
  ASSERT_TRUE(store->commit());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogRecorder log;
  // Succeeds although the file is locked, which shows that SQLite was not asked to write.
  EXPECT_TRUE(store->commit());
  EXPECT_TRUE(log.lines.empty());

  store->setInt("CurrentLevel", 2);
  EXPECT_FALSE(store->commit());
  EXPECT_FALSE(store->commit());
  ASSERT_EQ(log.lines.size(), 1u) << "one warning per run of failures";
  EXPECT_EQ(log.lines[0].level, log::Level::Warning);
  EXPECT_NE(log.lines[0].text.find("settings: [" + file.string() + "] commit failed ("),
            std::string::npos)
      << log.lines[0].text;
  // The failed write is kept: it still answers reads and waits for the next commit.
  EXPECT_EQ(store->getInt("CurrentLevel", 0), 2);
  EXPECT_EQ(store->pendingCount(), 1u);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store->commit());
  // The commit that gets through after the failures adds one line of its own.
  EXPECT_EQ(log.lines.size(), 2u);
  // Closed before the file is opened again, so the 2 must come from disk.
  store.reset();
  EXPECT_EQ(openStore(file)->getInt("CurrentLevel", 0), 2);
}

TEST(SettingsStore, WriteListenerReportsEverySetAsJson) {
  TempDir dir;
  auto store = openStore(dir / "settings.db");
  std::vector<std::string> seen;
  store->setWriteListener([&](std::string_view key, const nlohmann::json& value) {
    seen.push_back(std::string(key) + "=" + value.dump());
  });
  store->setFloat("totalCash", 110.0f);
  // The float must print as 0.1; widened to a double without care it would show as
  // 0.10000000149011612.
  store->setFloat("totalCash", 0.1f);
  store->setInt("CurrentLevel", 3);
  store->setString("Music", "On");
  // Setting the value a key already has is still reported.
  store->setInt("CurrentLevel", 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"totalCash=110.0", "totalCash=0.1", "CurrentLevel=3",
                                            "Music=\"On\"", "CurrentLevel=3"}));
}

}  // namespace
}  // namespace pounce

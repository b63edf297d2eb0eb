// A settings file that is not ours is moved aside and the game starts from defaults; a killed
// writer never leaves a file that fails to open.
#include "engine/platform/settings_store.h"

#include "platform_fixtures.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace pounce {
namespace {

namespace fs = std::filesystem;
using test::LogRecorder;
using test::TempDir;

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// next call sees it whole.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// SQLite creates the file if it is missing, which the recipes below rely on. A failed ASSERT
// leaves this helper but not the test that called it.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// `make` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct BadFile {
  const char* name;
  void (*make)(const fs::path& file);
  const char* reason;  // part of the explanation in the log line
};

const BadFile kBadFiles[] = {
    {"random bytes",
     [](const fs::path& file) {
       // A fixed seed gives the same bytes on each run.
       std::mt19937 random(7);
       std::string bytes(3000, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       writeBytes(file, bytes);
     },
     "file is not a database"},
    {"another program's database",
     [](const fs::path& file) { runSql(file, "CREATE TABLE prefs (name TEXT, value TEXT)"); },
     "no settings table"},
    {"settings table of another shape",
     [](const fs::path& file) { runSql(file, "CREATE TABLE settings (id INTEGER, value TEXT)"); },
     "columns (id, value)"},
    {"truncated settings file",
     [](const fs::path& file) {
       {
         // 400 values of 200 bytes come to at least 80,000 bytes, so cutting the file in half
         // takes away pages that hold rows but leaves its beginning intact. The inner scope closes
         // the store before the file is touched from outside.
         auto store = SettingsStore::open(file).store;
         for (int i = 0; i < 400; ++i)
           store->setString("key" + std::to_string(i), std::string(200, 'v'));
         store->commit();
       }
       runSql(file, "PRAGMA wal_checkpoint(TRUNCATE)");  // the rows into the file, out of the log
       fs::resize_file(file, fs::file_size(file) / 2);
     },
     "malformed"},
    // A key's bytes changed in place: the rows are out of order, which only the full check sees.
    {"rows out of key order",
     [](const fs::path& file) {
       // Without a write-ahead log the rows are in the main file, where the edit below can reach
       // them. WITHOUT ROWID stores them in a tree ordered by the key itself, so a changed key
       // breaks the order.
       runSql(file,
              "PRAGMA journal_mode = DELETE; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
              "type TEXT NOT NULL, value) WITHOUT ROWID; INSERT INTO settings VALUES ('k1', "
              "'int', 1), ('k2', 'int', 2), ('k3', 'int', 3)");
       std::string bytes = readBytes(file);
       // A record holds its text columns back to back, so key 'k1' and type 'int' appear as
       // "k1int". Turning the 1 into a 9 leaves the order k9, k2, k3.
       const std::size_t at = bytes.find("k1int");
       ASSERT_NE(at, std::string::npos);
       bytes[at + 1] = '9';
       writeBytes(file, bytes);
     },
     "PRIMARY KEY order"},
};

TEST(SettingsRecovery, BadFileIsMovedAsideWithOneWarningAndStoreStartsEmpty) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    bad.make(file);
    const std::string original = readBytes(file);

    // Recording starts after the bad file is made, because one recipe opens a store of its own and
    // the count below is for the reopening.
    LogRecorder log;
    auto opened = SettingsStore::open(file);
    ASSERT_TRUE(opened) << opened.error;
    const fs::path aside = dir / "settings.db.corrupt-1";
    EXPECT_EQ(opened.store->movedAsideTo(), aside);
    EXPECT_EQ(readBytes(aside), original);
    // The truncated file was written with a key0, so this also shows that no rows are carried over
    // from the bad file.
    EXPECT_FALSE(opened.store->hasKey("key0"));

    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0].text;
    EXPECT_EQ(log.lines[0].level, log::Level::Warning);
    EXPECT_EQ(line.rfind("settings: [" + file.string() + "] is not a settings database (", 0), 0u)
        << line;
    EXPECT_NE(line.find(bad.reason), std::string::npos) << line;
    EXPECT_NE(line.find("); moved aside to " + aside.string() + ", starting from defaults"),
              std::string::npos)
        << line;

    // The fresh store is a working one.
    opened.store->setInt("CurrentLevel", 4);
    ASSERT_TRUE(opened.store->commit());
    // The first store must be gone before the reopening, so that the 4 comes from disk.
    opened.store.reset();
    EXPECT_EQ(SettingsStore::open(file).store->getInt("CurrentLevel", 0), 4);
  }
}

TEST(SettingsRecovery, EarlierMovedAsideFilesAreKeptAndJournalsFollowTheBadFile) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  writeBytes(dir / "settings.db.corrupt-1", "first bad file");
  // Number 2 is taken by a journal alone. Reusing it would put the bad file next to a journal that
  // belongs to another one, so the next free number is 3.
  writeBytes(dir / "settings.db.corrupt-2-wal", "journal of a second one");
  writeBytes(file, std::string(2048, 'x'));
  // This has to move under the same number as its file; left behind, it would lie beside the fresh
  // settings.db as if it were that one's log.
  writeBytes(dir / "settings.db-wal", "stale journal");

  LogRecorder log;
  auto opened = SettingsStore::open(file);
  ASSERT_TRUE(opened) << opened.error;
  EXPECT_EQ(opened.store->movedAsideTo(), dir / "settings.db.corrupt-3");
  EXPECT_EQ(readBytes(dir / "settings.db.corrupt-1"), "first bad file");
  EXPECT_EQ(readBytes(dir / "settings.db.corrupt-2-wal"), "journal of a second one");
  EXPECT_EQ(readBytes(dir / "settings.db.corrupt-3"), std::string(2048, 'x'));
  EXPECT_EQ(readBytes(dir / "settings.db.corrupt-3-wal"), "stale journal");
}

TEST(SettingsRecovery, EmptyFileIsANewStore) {
  TempDir dir;
  // SQLite takes a file of zero bytes for an empty database, so there is nothing to move aside or
  // warn about.
  writeBytes(dir / "settings.db", "");
  LogRecorder log;
  auto opened = SettingsStore::open(dir / "settings.db");
  ASSERT_TRUE(opened) << opened.error;
  EXPECT_FALSE(opened.store->movedAsideTo());
  EXPECT_TRUE(log.lines.empty());
}

TEST(SettingsRecovery, UnreadableRowsReadAsAbsentAndOddOnesReadWhereTheyConvert) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  // Opening and closing once creates the settings table that the INSERT needs.
  SettingsStore::open(file).store.reset();
  // 4294967296 is 2^32, too wide for a 32-bit int, and 1e300 is beyond the largest float, about
  // 3.4e38. '500' is text that converts exactly, and 7.0 is a whole number stored as a real.
  runSql(file,
         "INSERT INTO settings VALUES ('good', 'int', 5), ('odd', 'blob', 1), "
         "('wide', 'int', 4294967296), ('mixed', 'float', 'text'), ('cash', 'float', '500'), "
         "('nul', 'float', NULL), ('vast', 'float', 1e300), ('level', 'int', 7.0)");

  LogRecorder log;
  auto opened = SettingsStore::open(file);
  ASSERT_TRUE(opened) << opened.error;
  SettingsStore& store = *opened.store;
  EXPECT_EQ(store.getInt("good", 0), 5);
  EXPECT_FALSE(store.hasKey("odd"));
  EXPECT_FALSE(store.hasKey("wide"));
  // Just "odd" and "wide" so far: the float rows that do not convert add their lines when they are
  // read below.
  ASSERT_EQ(log.lines.size(), 2u);
  const auto mentions = [&](const std::string& text) {
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const auto& line) { return line.text.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(mentions("key \"odd\" does not hold a valid \"blob\" value; it reads as absent"));
  EXPECT_TRUE(mentions("key \"wide\" does not hold a valid \"int\" value"));

  EXPECT_EQ(store.getFloat("cash", 0), 500.0f) << "text that converts exactly is read";
  EXPECT_EQ(store.getInt("level", 0), 7);
  for (const char* key : {"mixed", "nul", "vast"}) {
    // The default is 1.5 rather than 0, so a failed conversion that yields 0 cannot pass for it.
    EXPECT_EQ(store.getFloat(key, 1.5f), 1.5f) << key;
    EXPECT_TRUE(mentions(std::string("key \"") + key + "\" holds")) << key;
  }
  EXPECT_FALSE(store.movedAsideTo());
}

TEST(SettingsRecovery, FolderInPlaceOfTheFileIsAnErrorNamingIt) {
  TempDir dir;
  fs::create_directory(dir / "settings.db");
  // A folder does not get the fresh start that a bad file gets: the open itself fails.
  auto opened = SettingsStore::open(dir / "settings.db");
  EXPECT_FALSE(opened);
  EXPECT_NE(
      opened.error.find("settings: [" + (dir / "settings.db").string() + "] is not a regular file"),
      std::string::npos)
      << opened.error;
}

// Each run of the game opens the store, writes and quits. Closing leaves the log for the next
// open (copying it into the file cost every quit four syncs), so the log must still be copied
// into the file often enough that it stays small, and no run may lose another's writes.
TEST(SettingsRecovery, ManyRunsKeepEveryWriteAndABoundedLog) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  const fs::path log = dir / "settings.db-wal";
  constexpr int kRuns = 250;
  std::uintmax_t largestLog = 0;
  for (int run = 1; run <= kRuns; ++run) {
    auto opened = SettingsStore::open(file);
    ASSERT_TRUE(opened) << opened.error;
    // Each run must find its predecessor's number, so a lost commit shows in the very next run;
    // the first one reads the default 0.
    ASSERT_EQ(opened.store->getInt("runs", 0), run - 1);
    opened.store->setInt("runs", run);
    // run % 7 rewrites the same seven keys, so the data stays small and a growing log can only
    // come from missing checkpoints.
    opened.store->setString("run" + std::to_string(run % 7), std::string(900, 'r'));
    ASSERT_TRUE(opened.store->commit());
    opened.store.reset();
    ASSERT_TRUE(fs::exists(log)) << "closed after run " << run;
    largestLog = std::max(largestLog, fs::file_size(log));
  }
  constexpr std::uintmax_t kPage = 4096 + 24;  // a page and its frame header
  // 128 * 4120 is 527,360 bytes. The log's own 32-byte header counts too, so 127 whole frames fit.
  EXPECT_LE(largestLog, 128 * kPage) << "the log is not copied into the file";
  EXPECT_EQ(SettingsStore::open(file).store->getInt("runs", 0), kRuns);
}

// A child writes and commits three linked keys in a loop and reports each commit; it is killed
// mid-loop. The file must open untouched and hold one whole commit, the last reported or the one
// after it.
TEST(SettingsRecovery, KilledWriterLeavesTheLastCommitReadable) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    // Opened after the fork, since a SQLite connection must not be carried into a child process.
    auto opened = SettingsStore::open(file);
    // _exit skips destructors and exit handlers, so the child does not remove the parent's folder
    // or carry on as a second test runner.
    if (!opened) ::_exit(2);
    for (std::int32_t i = 1;; ++i) {
      opened.store->setInt("counter", i);
      opened.store->setString("echo", std::to_string(i));
      opened.store->setFloat("half", static_cast<float>(i) * 0.5f);
      // 64 keys in rotation: each commit adds to the log while the data stops growing.
      opened.store->setString("pad" + std::to_string(i % 64), std::string(1500, 'p'));
      // A number enters the pipe after its commit has succeeded, so the parent never hears of one
      // that was not committed.
      if (opened.store->commit() && ::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
    }
  }
  ::close(pipeFds[1]);
  // With the parent's copy of the write end closed, read returns 0 once the child is gone;
  // otherwise the draining loop below would wait for ever.
  std::int32_t reported = 0;
  std::int32_t value = 0;
  // Enough commits that the log is checkpointed into the file at least once.
  while (reported < 1500 && ::read(pipeFds[0], &value, sizeof value) == sizeof value)
    reported = value;
  ::kill(child, SIGKILL);
  // The child is reaped first and the pipe drained after, so `reported` is the last number it
  // managed to send. Without that, the counter could be several commits ahead and break the upper
  // bound below.
  int status = 0;
  ::waitpid(child, &status, 0);
  while (::read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
  ::close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with status " << status;

  LogRecorder log;
  auto opened = SettingsStore::open(file);
  ASSERT_TRUE(opened) << opened.error;
  EXPECT_FALSE(opened.store->movedAsideTo());
  const std::int32_t counter = opened.store->getInt("counter", 0);
  // A kill between commit and report leaves the counter one ahead: with 1500 reported, the file
  // may hold 1500 or 1501.
  EXPECT_GE(counter, reported);
  EXPECT_LE(counter, reported + 1);
  // The three keys were set in one commit, so a counter of 1501 needs the echo "1501" and the half
  // 750.5; a mix would mean a torn commit.
  EXPECT_EQ(opened.store->getString("echo", ""), std::to_string(counter));
  EXPECT_EQ(opened.store->getFloat("half", 0.0f), static_cast<float>(counter) * 0.5f);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace pounce

// Private to platform/: how the settings file keeps its commits, chosen here and nowhere else.
//
// A write-ahead log with NORMAL sync: a commit is one append to the log, and a killed process
// never leaves a broken file. Closing leaves the log for the next open to read rather than
// copying it into the file, which cost four syncs and two unlinks on every quit; one sync of the
// log makes the commits as durable. Every open reads the whole log, so once it has grown long
// a close copies it into the file and empties it. The browser's store, a file in memory copied
// whole to IndexedDB, uses a rollback journal instead.
#pragma once

#include <string>

struct sqlite3;

namespace pounce {

class SettingsJournal {
 public:
  /// Log pages past which a close copies the log into the file (a quit writes one or two).
  static constexpr int FoldPages = 128;
  /// Log pages past which a commit copies the log into the file, as SQLite does by default.
  static constexpr int CommitFoldPages = 1000;

  /// Sets `db` up; the sqlite result code, with `error` on failure. `db` must outlive the
  /// journal's use of it, and the journal must not move once attached.
  int attach(sqlite3* db, std::string& error);
  /// Makes every commit so far durable before the connection closes. False when that failed.
  bool settle();

 private:
  static int afterCommit(void* journal, sqlite3* db, const char* schema, int pages);

  sqlite3* db_ = nullptr;
  int logPages_ = 0;  // as of the last commit
};

}  // namespace pounce

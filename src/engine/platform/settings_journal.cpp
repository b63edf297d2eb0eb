#include "engine/platform/settings_journal.h"

#include "engine/platform/sqlite_db.h"

namespace pounce {

int SettingsJournal::attach(sqlite3* db, std::string& error) {
  db_ = db;
#ifdef __EMSCRIPTEN__
  // The file lives in memory and is copied whole to IndexedDB: a log would be copied too, and
  // grow. Nothing below is then used: commits go through the rollback journal.
  int code = sqlite::exec(db, "PRAGMA journal_mode = DELETE", &error);
#else
  int code = sqlite::exec(db, "PRAGMA journal_mode = WAL", &error);
#endif
  if (code == SQLITE_OK) code = sqlite::exec(db, "PRAGMA synchronous = NORMAL", &error);
  if (code == SQLITE_OK) {
    code = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (code != SQLITE_OK) error = sqlite::errorText(db, code);
  }
  // In place of SQLite's own copying after commits, which it does through this same hook.
  if (code == SQLITE_OK) sqlite3_wal_hook(db, &SettingsJournal::afterCommit, this);
  return code;
}

int SettingsJournal::afterCommit(void* journal, sqlite3* db, const char* schema, int pages) {
  static_cast<SettingsJournal*>(journal)->logPages_ = pages;
  // Copied, the log starts again from its beginning at this connection's next commit.
  if (pages >= CommitFoldPages) {
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  return SQLITE_OK;
}

bool SettingsJournal::settle() {
  if (logPages_ >= FoldPages) {
    // The next open reads this log from scratch, which would also forget what was copied: copy
    // it all and empty it now. Its syncs make the commits durable.
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
        SQLITE_OK) {
      logPages_ = 0;
      return true;
    }
  }
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK) {
    return false;
  }
  if (!log || !log->pMethods) return true;  // no log open: nothing was written through one
  return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

}  // namespace pounce

// Opening the settings file: check that it is ours, move it aside when it is not, load its rows.
//
// The check runs on a read-only connection, so SQLite cannot checkpoint or delete the journal of
// a bad file before it is moved aside with it; the store then opens the file read-write.
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/sqlite_db.h"

#include <cmath>
#include <limits>

namespace pounce {

namespace fs = std::filesystem;

namespace {

enum class Verdict { Ok, Damaged, Failed };

struct Inspection {
  Verdict verdict = Verdict::Ok;
  std::string reason;
};

// A damage code means the file is not ours; any other failure (lock, permission, I/O) is
// reported without touching the file, which may be perfectly good.
Inspection fromCode(sqlite3* db, int code) {
  return {sqlite::isDamage(code) ? Verdict::Damaged : Verdict::Failed, sqlite::errorText(db, code)};
}

std::string oneLine(std::string text) {
  text = printable(text);
  constexpr std::size_t kMax = 200;
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

std::string columnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
              : std::string();
}

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

/// Closes the connection when it goes out of scope.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

Inspection checkIntegrity(sqlite3* db) {
  // The full check: the quick one passes keys out of order, and a store read from such a file
  // would load the older of two rows for a key and lose the newer.
  sqlite::Statement check(db, "PRAGMA integrity_check(1)");
  if (!check) return fromCode(db, check.prepareCode());
  const int code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) return fromCode(db, code);
  const std::string result = columnText(check.get(), 0);
  if (result != "ok") return {Verdict::Damaged, "integrity check: " + oneLine(result)};
  return {};
}

Inspection checkShape(sqlite3* db) {
  sqlite::Statement tables(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'");
  sqlite::Statement columns(db, "SELECT name, pk FROM pragma_table_info('settings')");
  if (!tables) return fromCode(db, tables.prepareCode());
  if (!columns) return fromCode(db, columns.prepareCode());
  int code = sqlite3_step(tables.get());
  if (code != SQLITE_ROW) return fromCode(db, code);
  const int tableCount = sqlite3_column_int(tables.get(), 0);

  std::string found;
  bool keyIsPrimary = false;
  while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const std::string column = columnText(columns.get(), 0);
    if (column == "key") keyIsPrimary = sqlite3_column_int(columns.get(), 1) == 1;
    found += (found.empty() ? "" : ", ") + column;
  }
  if (code != SQLITE_DONE) return fromCode(db, code);

  // An empty database is a new store; any other table belongs to someone else.
  if (found.empty() && tableCount > 0) {
    return {Verdict::Damaged,
            "it holds " + std::to_string(tableCount) + " other tables and no settings table"};
  }
  if (!found.empty() && (found != "key, type, value" || !keyIsPrimary)) {
    return {Verdict::Damaged, "its settings table has columns (" + found +
                                  ") instead of (key primary key, type, value)"};
  }
  return {};
}

}  // namespace

class SettingsFileOpener {
 public:
  explicit SettingsFileOpener(fs::path file) : file_(std::move(file)) {}
  SettingsStore::OpenResult run();

 private:
  [[nodiscard]] std::string where() const { return "settings: [" + file_.string() + "] "; }
  [[nodiscard]] SettingsStore::OpenResult fail(const std::string& what) const {
    return {nullptr, where() + what};
  }
  Inspection inspect() const;
  Inspection openForUse(SettingsStore& store) const;
  void loadRow(SettingsStore& store, sqlite3_stmt* row) const;
  bool moveAside(fs::path& aside, std::string& error) const;

  fs::path file_;
};

Inspection SettingsFileOpener::inspect() const {
  Connection c;
  const int code = sqlite3_open_v2(file_.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
  if (code != SQLITE_OK) return {Verdict::Failed, sqlite::errorText(c.db, code)};
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, 100);
  Inspection result = checkIntegrity(c.db);
  if (result.verdict == Verdict::Ok) result = checkShape(c.db);
  return result;
}

Inspection SettingsFileOpener::openForUse(SettingsStore& store) const {
  int code = sqlite3_open_v2(file_.c_str(), &store.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
  sqlite3* db = store.db_;
  if (code != SQLITE_OK) return {Verdict::Failed, sqlite::errorText(db, code)};
  sqlite3_extended_result_codes(db, 1);
  // A second process briefly holding the lock should not fail a frame's commit.
  sqlite3_busy_timeout(db, 100);

  std::string error;
  code = store.journal_.attach(db, error);
  if (code == SQLITE_OK) {
    code = sqlite::exec(db,
                        "CREATE TABLE IF NOT EXISTS settings ("
                        "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                        &error);
  }
  if (code != SQLITE_OK) return {Verdict::Failed, error};

  code =
      sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?, ?, ?)",
                         -1, &store.upsert_, nullptr);
  if (code != SQLITE_OK) return fromCode(db, code);

  sqlite::Statement rows(db, "SELECT key, type, value FROM settings");
  if (!rows) return fromCode(db, rows.prepareCode());
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) loadRow(store, rows.get());
  if (code != SQLITE_DONE) return fromCode(db, code);
  return {};
}

void SettingsFileOpener::loadRow(SettingsStore& store, sqlite3_stmt* row) const {
  if (sqlite3_column_type(row, 0) == SQLITE_NULL) return;
  std::string key = columnText(row, 0);
  const std::string type = columnText(row, 1);
  const int storage = sqlite3_column_type(row, 2);

  // The value is kept in the kind SQLite holds it in; the getters convert what converts exactly,
  // so a hand-edited row (cash written as the text "500") is read, not lost.
  std::optional<SettingsStore::Value> value;
  const bool known = type == "int" || type == "float" || type == "string";
  if (known && storage == SQLITE_INTEGER && type != "float") {
    const sqlite3_int64 i = sqlite3_column_int64(row, 2);
    if (i >= std::numeric_limits<std::int32_t>::min() &&
        i <= std::numeric_limits<std::int32_t>::max()) {
      value = static_cast<std::int32_t>(i);
    }
  } else if (known && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
    const double d = sqlite3_column_double(row, 2);
    // Beyond float range is infinite (a plain cast would be undefined); reads give the default.
    value = std::abs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d)
            : d > 0 ? std::numeric_limits<float>::infinity()
                    : -std::numeric_limits<float>::infinity();
  } else if (type == "float" && storage == SQLITE_NULL) {
    value = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps a NaN as NULL
  } else if (known && storage == SQLITE_TEXT) {
    value = columnText(row, 2);
  }
  if (!value) {
    log::warning(where() + "key \"" + oneLine(key) + "\" does not hold a valid \"" + oneLine(type) +
                 "\" value; it reads as absent until it is set again");
    return;
  }
  store.values_.emplace(std::move(key), SettingsStore::Entry{std::move(*value), false});
}

bool SettingsFileOpener::moveAside(fs::path& aside, std::string& error) const {
  std::error_code ec;
  for (int n = 1;; ++n) {
    aside = withSuffix(file_, ".corrupt-" + std::to_string(n));
    bool taken = fs::exists(aside, ec);
    for (const char* sidecar : kSidecars)
      taken = taken || fs::exists(withSuffix(aside, sidecar), ec);
    if (!taken) break;
  }
  fs::rename(file_, aside, ec);
  if (ec) {
    error = "could not be moved aside to " + aside.string() + " (" + ec.message() + ")";
    return false;
  }
  // The journal files belong to the bad file; left in place they would be replayed into the new
  // one.
  for (const char* sidecar : kSidecars) {
    const fs::path from = withSuffix(file_, sidecar);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(aside, sidecar), ec);
    if (ec) {
      error = "was moved aside to " + aside.string() + " but its " + from.filename().string() +
              " could not follow (" + ec.message() + ")";
      return false;
    }
  }
  return true;
}

SettingsStore::OpenResult SettingsFileOpener::run() {
  std::error_code ec;
  const fs::file_status status = fs::status(file_, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return fail("is not a regular file; settings cannot be kept there");
  }

  std::optional<fs::path> movedAside;
  if (fs::exists(status) && fs::file_size(file_, ec) > 0) {
    const Inspection found = inspect();
    if (found.verdict == Verdict::Failed) {
      return fail("cannot be read (" + found.reason + "); settings cannot be kept");
    }
    if (found.verdict == Verdict::Damaged) {
      fs::path aside;
      std::string moveError;
      if (!moveAside(aside, moveError)) {
        return fail("is not a settings database (" + found.reason + ") and " + moveError +
                    "; settings cannot be kept until it is removed");
      }
      log::warning(where() + "is not a settings database (" + found.reason + "); moved aside to " +
                   aside.string() + ", starting from defaults");
      movedAside = aside;
    }
  }

  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->file_ = file_;
  store->movedAside_ = std::move(movedAside);
  const Inspection opened = openForUse(*store);
  if (opened.verdict != Verdict::Ok) {
    return fail("cannot be opened (" + opened.reason + "); settings cannot be kept");
  }
  return {std::move(store), {}};
}

SettingsStore::OpenResult SettingsStore::open(const std::filesystem::path& file) {
  return SettingsFileOpener(file).run();
}

}  // namespace pounce

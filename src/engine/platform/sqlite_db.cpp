/*
 * Wraps prepared statements in a move-only owner and turns SQLite result codes into text or a
 * damage verdict.
 */
#include "engine/platform/sqlite_db.h"

#include <utility>

namespace pounce::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql) {
  prepareCode_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (prepareCode_ != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), prepareCode_(other.prepareCode_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    // Emptying the source keeps two owners from finalising one statement; its prepareCode_ stays,
    // so test the bool before use.
    stmt_ = std::exchange(other.stmt_, nullptr);
    prepareCode_ = other.prepareCode_;
  }
  return *this;
}

int exec(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // Copied before the message is freed; on success the caller's string is left as it was.
  if (code != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(code);
  sqlite3_free(message);
  return code;
}

bool isDamage(int code) noexcept {
  // Extended codes keep the primary one in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string errorText(sqlite3* db, int code) {
  const char* message = db ? sqlite3_errmsg(db) : nullptr;
  return message ? message : sqlite3_errstr(code);
}

}  // namespace pounce::sqlite

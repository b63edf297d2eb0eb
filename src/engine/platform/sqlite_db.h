// Private to platform/: thin RAII over the sqlite3 C API for the settings store.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace pounce::sqlite {

/// An owned prepared statement; finalised when it goes out of scope.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// SQLITE_OK when the statement compiled; otherwise the error code of sqlite3_prepare_v2.
  [[nodiscard]] int prepareCode() const noexcept { return prepareCode_; }
  [[nodiscard]] sqlite3_stmt* get() const noexcept { return stmt_; }
  explicit operator bool() const noexcept { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepareCode_ = SQLITE_MISUSE;
};

/// Runs SQL with no result rows. Returns the sqlite result code; `error` gets the message on
/// failure.
int exec(sqlite3* db, const char* sql, std::string* error = nullptr);

/// True for the codes that mean "this file is not a usable database", as opposed to a lock or I/O
/// trouble.
[[nodiscard]] bool isDamage(int code) noexcept;

/// The message of the latest failure on `db`, or the generic text of `code` when there is none.
[[nodiscard]] std::string errorText(sqlite3* db, int code);

}  // namespace pounce::sqlite

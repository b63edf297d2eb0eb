// SettingsStore: the game's persistent typed key-value settings, kept in one SQLite file.
//
// Every value lives in memory after open; reads never touch the file. Writes are seen by reads at
// once and reach the disk together at the next commit(), which the engine calls at the end of each
// frame and at quit, in one transaction. A process killed at any moment loses at most the writes of
// its last frame and leaves a file that opens; closing syncs what was committed. A file that is not
// a settings database is moved aside (never overwritten) and the store starts empty.
#pragma once

#include "engine/platform/settings_journal.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pounce {

/// File name of the store inside the data folder.
inline constexpr std::string_view kSettingsFileName = "settings.db";

class SettingsStore {
 public:
  struct OpenResult {
    std::unique_ptr<SettingsStore> store;  ///< null when the file could not be opened at all
    std::string error;                     ///< why, naming the file; empty on success
    explicit operator bool() const noexcept { return store != nullptr; }
  };

  /// Called on every set with the key and the value written: ints as JSON integers, floats as
  /// JSON numbers (shortest decimal form of the float), strings as strings.
  using WriteListener = std::function<void(std::string_view key, const nlohmann::json& value)>;

  /// Opens or creates the store in `file`; its folder must exist. A damaged or foreign file is
  /// moved aside with a warning and a fresh store is made; only a file that cannot be opened,
  /// read or moved (permissions, lock held elsewhere, a folder in its place) gives an error.
  [[nodiscard]] static OpenResult open(const std::filesystem::path& file);

  /// Syncs the commits made since open to disk, once; uncommitted writes are dropped (the engine
  /// commits at quit).
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A value of another kind that converts exactly is read as that value (the text "500" as a
  // float, the float 3 as an integer). What does not convert, and anything non-finite, reads as
  // `def` with one warning naming the key; the stored value stays until the key is set.

  /// The stored 32-bit integer, or `def` when the key is absent or holds no such value.
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t def) const;
  /// The stored finite 32-bit float, or `def` when the key is absent or holds no such value.
  [[nodiscard]] float getFloat(std::string_view key, float def) const;
  /// The stored text (a number as its decimal text), or `def` when the key is absent.
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def) const;
  /// True when the key holds a value of any type.
  [[nodiscard]] bool hasKey(std::string_view key) const;

  /// Each set replaces the key's value and type, is visible at once and is written at commit().
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  /// Writes every key set since the last successful commit in one transaction. Returns false
  /// (with one warning per run of failures) when the file refused it; the changes stay pending
  /// and the next commit tries again. Costs no SQLite call when nothing is pending.
  bool commit();
  /// Number of keys set since the last successful commit.
  [[nodiscard]] std::size_t pendingCount() const noexcept { return dirty_.size(); }

  void setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }
  /// Where a damaged file found at open was moved, if one was.
  [[nodiscard]] const std::optional<std::filesystem::path>& movedAsideTo() const noexcept {
    return movedAside_;
  }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  struct Entry {
    Value value;
    bool dirty = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  SettingsStore() = default;
  [[nodiscard]] const Value* find(std::string_view key) const;
  template <class T>
  T read(std::string_view key, T def, std::optional<T> (*convert)(const Value&),
         const char* kind) const;
  void set(std::string_view key, Value value);

  std::filesystem::path file_;
  std::optional<std::filesystem::path> movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  SettingsJournal journal_;
  Map values_;
  std::vector<Map::value_type*> dirty_;  // elements of values_ (stable across rehash)
  WriteListener listener_;
  bool commitFailing_ = false;
  bool unsynced_ = false;  // a commit since open has not been synced to disk
  mutable std::set<std::string, std::less<>> warned_;  // keys whose value could not be read

  friend class SettingsFileOpener;
};

}  // namespace pounce

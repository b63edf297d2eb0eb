/*
 * Keeps the settings in a hash map and writes changed entries to SQLite through one prepared
 * upsert statement. A set stores the value in the map and queues a pointer to the entry; commit
 * writes the queue inside a transaction and empties it only once COMMIT has succeeded. The typed
 * getters share one template, which finds the value and hands it to a converter that returns
 * nothing when the value does not fit the requested kind. The destructor syncs what was committed,
 * then releases the statement and the connection.
 */
#include "engine/platform/settings_store.h"

#include "engine/core/float_chars.h"
#include "engine/core/log.h"
#include "engine/platform/sqlite_db.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace pounce {
namespace {

// The float's shortest decimal form as a double, so 0.1f is reported as 0.1 and not 0.10000000149.
nlohmann::json floatJson(float value) {
  // Infinity and NaN skip the trip through text; nlohmann writes them as null when the JSON is
  // dumped.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  const auto written = floatToChars(text, text + sizeof text, value);
  double shortest = value;
  floatFromChars(text, written.ptr, shortest);
  return shortest;
}

nlohmann::json toJson(const std::variant<std::int32_t, float, std::string>& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) return floatJson(*f);
  return std::get<std::string>(value);
}

}  // namespace

SettingsStore::~SettingsStore() {
  // Must run while the connection is open, because settle works through it. A session without a
  // successful commit has nothing to sync.
  if (unsynced_ && !journal_.settle()) {
    log::warning("settings: [" + file_.string() +
                 "] the log could not be synced at close; a power cut may lose the last changes");
  }
  // Finalised before the close: sqlite3_close_v2 keeps a connection alive while it still has
  // statements. Null is a no-op, as when opening failed before the upsert was prepared.
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

namespace {

using StoredValue = std::variant<std::int32_t, float, std::string>;

std::string shortestText(float value) {
  char text[32];
  const auto written = floatToChars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// A value of another kind is read when it converts exactly; nothing non-finite is ever read.
std::optional<std::int32_t> asInt(const StoredValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) {
    const double d = *f;
    // The range is compared in double, where both limits are exact. As a float, 2147483647 rounds
    // up to 2147483648, which would pass the test and overflow the cast. So 3.0 gives 3, while 2.5
    // and 2147483648.0 give nothing.
    if (std::isfinite(d) && d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0)
      return static_cast<std::int32_t>(d);
    return std::nullopt;
  }
  const std::string& s = std::get<std::string>(value);
  std::int32_t i = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
  // The whole text must be used up: "500" gives 500, but "500x" stops early and is refused, as is
  // a number beyond 32 bits.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return i;
}

std::optional<float> asFloat(const StoredValue& value) {
  if (const auto* f = std::get_if<float>(&value)) {
    return std::isfinite(*f) ? std::optional<float>(*f) : std::nullopt;
  }
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    const auto f = static_cast<float>(*i);
    // Compared as doubles, which hold both sides exactly. 16777217 becomes the float 16777216 and
    // is refused; 16777216 itself passes.
    return static_cast<double>(f) == static_cast<double>(*i) ? std::optional<float>(f)
                                                             : std::nullopt;
  }
  const std::string& s = std::get<std::string>(value);
  float f = 0.0f;
  const auto [end, ec] = floatFromChars(s.data(), s.data() + s.size(), f);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(f))
    return std::nullopt;
  return f;
}

std::optional<std::string> asString(const StoredValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  const float f = std::get<float>(value);
  return std::isfinite(f) ? std::optional<std::string>(shortestText(f)) : std::nullopt;
}

std::string describe(const StoredValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "the integer " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    return std::isnan(*f) ? std::string("no number (NaN)") : "the float " + shortestText(*f);
  }
  const std::string& s = std::get<std::string>(value);
  return "the text " + printable(s.size() > 60 ? s.substr(0, 60) + "..." : s, true);
}

}  // namespace

template <class T>
T SettingsStore::read(std::string_view key, T def, std::optional<T> (*convert)(const Value&),
                      const char* kind) const {
  const Value* v = find(key);
  if (!v) return def;
  if (std::optional<T> converted = convert(*v)) return *converted;
  // The set is keyed by name alone and is not cleared by a later set, so a key warns once per
  // store, whichever getter fails on it.
  if (warned_.emplace(key).second) {
    log::warning("settings: [" + file_.string() + "] key \"" + printable(key) + "\" holds " +
                 describe(*v) + ", which is not " + kind +
                 "; it reads as the default until it is set again");
  }
  return def;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t def) const {
  return read<std::int32_t>(key, def, asInt, "a 32-bit integer");
}

float SettingsStore::getFloat(std::string_view key, float def) const {
  return read<float>(key, def, asFloat, "a finite float");
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
  return read<std::string>(key, std::string(def), asString, "a text");
}

// Can be true while a typed getter still returns its default, since no conversion is tried here.
bool SettingsStore::hasKey(std::string_view key) const {
  return find(key) != nullptr;
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
  set(key, value);
}
void SettingsStore::setFloat(std::string_view key, float value) {
  set(key, value);
}
void SettingsStore::setString(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

void SettingsStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
  it->second.value = std::move(value);
  // The flag keeps a key in the queue once: three sets before a commit leave one pointer and write
  // only the last value. Setting an equal value queues the key too.
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
  // Called last, so a listener that reads the store already sees the new value.
  if (listener_) listener_(it->first, toJson(it->second.value));
}

namespace {

int writeRow(sqlite3_stmt* upsert, const std::string& key,
             const std::variant<std::int32_t, float, std::string>& value) {
  // SQLITE_STATIC means SQLite does not copy the bytes; the map's strings must stay unchanged
  // until the bindings are cleared below.
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_text(upsert, 2, "float", -1, SQLITE_STATIC);
    sqlite3_bind_double(upsert, 3, *f);  // NaN is stored as NULL and read back as NaN
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  const int code = sqlite3_step(upsert);
  // Without the reset, the binds for the next row would be refused. The step's result is already
  // saved in code.
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

bool SettingsStore::commit() {
  if (dirty_.empty()) return true;

  std::string error;
  // IMMEDIATE takes the write lock up front, so a lock held elsewhere fails here, before any row
  // is written.
  int code = sqlite::exec(db_, "BEGIN IMMEDIATE", &error);
  if (code == SQLITE_OK) {
    for (const Map::value_type* entry : dirty_) {
      code = writeRow(upsert_, entry->first, entry->second.value);
      if (code != SQLITE_OK) {
        error = sqlite::errorText(db_, code);
        break;
      }
    }
    if (code == SQLITE_OK) code = sqlite::exec(db_, "COMMIT", &error);
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail. No error
    // string is passed, so the original message survives for the warning.
    if (code != SQLITE_OK) sqlite::exec(db_, "ROLLBACK");
  }

  if (code != SQLITE_OK) {
    if (!commitFailing_) {
      log::warning("settings: [" + file_.string() + "] commit failed (" + error + "); keeping " +
                   std::to_string(dirty_.size()) +
                   " changed keys in memory, retrying at the next commit");
    }
    commitFailing_ = true;
    return false;
  }
  // Cleared only after success; an entry left marked but out of the queue would never be written
  // again.
  for (Map::value_type* entry : dirty_) entry->second.dirty = false;
  dirty_.clear();
  unsynced_ = true;
  if (commitFailing_) {
    log::info("settings: [" + file_.string() + "] commit succeeded again; changes are on disk");
    commitFailing_ = false;
  }
  return true;
}

}  // namespace pounce

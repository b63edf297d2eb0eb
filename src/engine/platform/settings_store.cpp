#include "engine/platform/settings_store.h"

#include "engine/core/log.h"
#include "engine/platform/sqlite_db.h"

#include <charconv>
#include <cmath>

namespace pounce {
namespace {

// The float's shortest decimal form as a double, so 0.1f is reported as 0.1 and not 0.10000000149.
nlohmann::json floatJson(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = value;
  std::from_chars(text, written.ptr, shortest);
  return shortest;
}

nlohmann::json toJson(const std::variant<std::int32_t, float, std::string>& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) return floatJson(*f);
  return std::get<std::string>(value);
}

}  // namespace

SettingsStore::~SettingsStore() {
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t def) const {
  const Value* v = find(key);
  const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
  const Value* v = find(key);
  const auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
  const Value* v = find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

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
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
  if (listener_) listener_(it->first, toJson(it->second.value));
}

namespace {

int writeRow(sqlite3_stmt* upsert, const std::string& key,
             const std::variant<std::int32_t, float, std::string>& value) {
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
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

bool SettingsStore::commit() {
  if (dirty_.empty()) return true;

  std::string error;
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
  for (Map::value_type* entry : dirty_) entry->second.dirty = false;
  dirty_.clear();
  if (commitFailing_) {
    log::info("settings: [" + file_.string() + "] commit succeeded again; changes are on disk");
    commitFailing_ = false;
  }
  return true;
}

}  // namespace pounce

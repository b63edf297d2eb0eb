// Any bytes as the settings file: the store opens (a damaged file moved aside) or refuses with an
// error naming the file; an open store reads every key without a non-finite number, takes a
// write, commits it, and a second open reads it back.
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "fuzz_folder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeys[] = {"CurrentLevel", "totalCash",       "PowerPlayer",
                                 "HealthPlayer", "chestPercentage", "Music",
                                 "Sound",        "vibration",       "OfflineTimer"};

void readEverything(const pounce::SettingsStore& store) {
  for (const char* key : kKeys) {
    if (!std::isfinite(store.getFloat(key, 0.0f))) std::abort();
    (void)store.getInt(key, 0);
    (void)store.getString(key, "On");
    (void)store.hasKey(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pounce;
  static const bool quiet = [] {
    log::setConsole(false);  // every damaged file warns; the fuzzer's own output matters
    return true;
  }();
  (void)quiet;
  static const fuzz::FuzzFolder folder("settings");
  // The last input's file, its journals and what was moved aside go, so each input starts alone.
  for (const auto& entry : fs::directory_iterator(folder.dir())) fs::remove_all(entry.path());
  const fs::path file = folder.write("settings.db", fuzz::bytesOf(data, size));

  SettingsStore::OpenResult opened = SettingsStore::open(file);
  if (!opened) {
    if (opened.error.find(file.string()) == std::string::npos) std::abort();
    return 0;
  }
  readEverything(*opened.store);
  opened.store->setFloat("totalCash", 125.5f);
  opened.store->setInt("PowerPlayer", 3);
  const bool committed = opened.store->commit();
  opened.store.reset();

  SettingsStore::OpenResult again = SettingsStore::open(file);
  if (!again) std::abort();  // what the store wrote itself must open
  readEverything(*again.store);
  if (committed && (again.store->getFloat("totalCash", 0.0f) != 125.5f ||
                    again.store->getInt("PowerPlayer", 0) != 3))
    std::abort();
  return 0;
}

/*
 * Turns a test's script into a headless run of the executable and picks facts out of the events it
 * reports. Settings can be written to the data folder first, and each run started from the same
 * HouseFolders gets that same folder, so what one run stores there is present for the next. The
 * free functions then filter the run's events by kind or by their fields.
 */
#include "house/house_run.h"

#include <fmt/format.h>

namespace pounce::testing {

// A failed ASSERT leaves only this function, so the calling test goes on after it.
void HouseFolders::preset(const std::function<void(SettingsStore&)>& write) const {
  SettingsStore::OpenResult opened = SettingsStore::open(data.path() / kSettingsFileName);
  ASSERT_TRUE(opened) << opened.error;
  write(*opened.store);
  ASSERT_TRUE(opened.store->commit());
}

PounceRun HouseFolders::play(const std::string& script,
                             const std::vector<std::string>& extra) const {
  std::vector<std::string> args{"play",       "--headless",
                                "--data-dir", data.path().string(),
                                "--input",    writeFile(scratch, "input.txt", script)};
  args.insert(args.end(), extra.begin(), extra.end());
  return runPounce(args, scratch);
}

std::string at(double seconds, const std::string& action) {
  return fmt::format("{} {}\n", seconds, action);
}

std::vector<nlohmann::json> storeWrites(const PounceRun& run, const std::string& key) {
  std::vector<nlohmann::json> out;
  for (const auto& e : run.of("store")) {
    if (e["key"] == key) out.push_back(e["value"]);
  }
  return out;
}

std::vector<std::string> errorLines(const PounceRun& run) {
  std::vector<std::string> out;
  for (const auto& e : run.of("log")) {
    if (e["level"] == "error") out.push_back(e["text"]);
  }
  return out;
}

double firstTime(const PounceRun& run, const nlohmann::json& match) {
  for (const auto& e : run.events) {
    bool all = true;
    // contains comes first because reading an absent key of a const JSON object is not allowed. An
    // empty match fits the first event.
    for (const auto& [key, value] : match.items()) all = all && e.contains(key) && e[key] == value;
    if (all) return e["time"].get<double>();
  }
  return -1.0;
}

}  // namespace pounce::testing

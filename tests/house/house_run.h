// Runs the bundled house in the real pounce executable, headless, over a data folder that a
// test may fill beforehand, and reads what the run did from its event stream.
#pragma once

#include "engine/platform/settings_store.h"
#include "support/run_pounce.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pounce::testing {

// Controls of the house's interface, as scripts press them.
inline constexpr const char* kPlay = "/UI/Safe/Menu/Play";
inline constexpr const char* kShopButton = "/UI/Safe/Menu/ShopButton";
inline constexpr const char* kBuyPower = "/UI/Safe/Menu/Shop/Card/Power/Buy";
inline constexpr const char* kBuyOffline = "/UI/Safe/Menu/Shop/Card/Offline/Buy";
inline constexpr const char* kClaim = "/UI/Safe/LevelComplete/Claim";
inline constexpr const char* kNext = "/UI/Safe/Fx/LevelPayout/Next";
inline constexpr const char* kReplay = "/UI/Safe/LevelFailed/Replay";
inline constexpr const char* kCollect = "/UI/Safe/WelcomeBack/Card/Collect";
inline constexpr const char* kMusicSwitch = "/UI/Safe/Menu/MusicSwitch";
inline constexpr const char* kSoundSwitch = "/UI/Safe/Menu/SoundSwitch";

/// A scratch folder and a data folder for runs of the house.
struct HouseFolders {
  TempFolder scratch;
  TempFolder data;

  /// Writes settings into the data folder's store before the next run, as a run would leave them.
  void preset(const std::function<void(SettingsStore&)>& write) const;
  /// `pounce play --headless` of the bundled house with the script and the extra options.
  [[nodiscard]] PounceRun play(const std::string& script,
                               const std::vector<std::string>& extra = {}) const;
};

struct HouseRun : ::testing::Test, HouseFolders {};

/// One line of an input script: the action at that game time.
[[nodiscard]] std::string at(double seconds, const std::string& action);
/// The scripted press of the control at `path`.
[[nodiscard]] inline std::string press(const char* path) {
  return std::string("press ") + path;
}

/// The values of the run's store writes of `key`, in order.
[[nodiscard]] std::vector<nlohmann::json> storeWrites(const PounceRun& run, const std::string& key);
/// The texts of the run's error lines.
[[nodiscard]] std::vector<std::string> errorLines(const PounceRun& run);
/// Game time of the first event holding every field of `match`; -1 when there is none.
[[nodiscard]] double firstTime(const PounceRun& run, const nlohmann::json& match);

}  // namespace pounce::testing

// The engine's services with a display: the stored multisampling setting reaches the window.
#include "engine/app/engine_services.h"

#include "engine/core/log.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pounce {
namespace {

// What one start of the engine showed. The count of samples stays -1 when no engine was made,
// which no expectation below accepts.
struct Opened {
  int samples = -1;
  std::vector<std::string> warnings;
};

// Writes the stored value, if there is one, into a fresh data folder and then starts an offscreen
// engine on that folder with the value asked for on the command line.
Opened openWithStored(std::optional<int> stored, std::optional<int> asked) {
  testing::TempFolder data;
  if (stored) {
    auto opened = SettingsStore::open(data.path() / kSettingsFileName);
    EXPECT_TRUE(opened) << opened.error;
    if (!opened) return {};
    opened.store->setInt(kMultisamplingKey, *stored);
    // Committed before the engine starts, as the engine reads the setting from the folder and
    // knows nothing of this store.
    opened.store->commit();
  }
  Opened out;
  log::setConsole(false);
  log::setListener([&out](log::Level level, std::string_view text) {
    if (level == log::Level::Warning) out.warnings.emplace_back(text);
  });
  FrameLoop loop([](Scene&, int) { return true; });
  EngineSetup setup;
  setup.dataDir = data.path();
  setup.window = WindowOptions{.offscreen = true, .width = 64, .height = 64, .samples = asked};
  std::string error;
  auto engine = EngineServices::create(loop, setup, error);
  EXPECT_TRUE(engine) << error;
  if (engine) out.samples = engine->window()->samples();
  // The engine goes while the listener is still set and while the loop and the data folder it was
  // given still exist.
  engine.reset();
  // The listener refers to the local result, so it has to be removed before the function returns.
  log::setListener({});
  log::setConsole(true);
  return out;
}

TEST(EngineServices, TheStoredMultisamplingSettingOverridesTheRenderersChoice) {
  EXPECT_EQ(openWithStored(std::nullopt, std::nullopt).samples, 0);  // llvmpipe: none
  EXPECT_EQ(openWithStored(4, std::nullopt).samples, 4);
  EXPECT_EQ(openWithStored(4, 0).samples, 0);  // the command line goes first

  // A negative count is not passed on to the window: the result is the same 0 as with nothing
  // stored, plus one warning that names the key and the value.
  const Opened badStored = openWithStored(-3, std::nullopt);
  EXPECT_EQ(badStored.samples, 0);
  ASSERT_EQ(badStored.warnings.size(), 1u);
  EXPECT_NE(badStored.warnings[0].find("\"msaa\" of -3"), std::string::npos)
      << badStored.warnings[0];
}

}  // namespace
}  // namespace pounce

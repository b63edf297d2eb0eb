/*
 * Writes small JSON key files into a temporary folder and checks what readKeyBindings makes of
 * them. The result carries the bindings with an error and a warning: with an error the defaults
 * stand, while a warning leaves the bindings as written. Each write replaces the whole file, so
 * one test can run several cases in turn.
 */
#include "engine/window/key_bindings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pounce {
namespace {

struct KeyBindingsFile : ::testing::Test {
  testing::TempFolder folder;
  // Built from folder, so it must be declared after it.
  std::filesystem::path file = folder.path() / kKeyBindingsFileName;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is read.
  void write(const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(KeyBindingsFile, NamesAnyCaseAndKeepsTheDefaultsOfActionsItLeavesOut) {
  // A missing file is no error and gives the defaults.
  const KeyBindingsRead absent = readKeyBindings(file);
  EXPECT_TRUE(absent.error.empty());
  EXPECT_EQ(absent.bindings.pause, std::vector<SDL_Keycode>{SDLK_ESCAPE});

  write(R"({"left": ["j", "KEYPAD 4"], "pause": ["p"]})");
  const KeyBindingsRead read = readKeyBindings(file);
  ASSERT_TRUE(read.error.empty()) << read.error;
  EXPECT_EQ(read.bindings.left, (std::vector<SDL_Keycode>{SDLK_j, SDLK_KP_4}));
  EXPECT_EQ(read.bindings.pause, std::vector<SDL_Keycode>{SDLK_p});
  EXPECT_EQ(read.bindings.right, KeyBindings{}.right);
}

TEST_F(KeyBindingsFile, EveryProblemIsNamedAndTheDefaultsStay) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {R"({"left": ["j", "nokey"]})", ":1:16: /left/1: expected a key name"},
      {R"({"jump": ["space"]})", ":1:2: /jump: expected one of the actions"},
      {R"({"up": []})", "/up: expected a list of key names"},
      {R"(["w"])", "expected an object of actions"},
      {R"({"up": ["w")", ":1:"},
  };
  for (const auto& c : cases) {
    write(c.text);
    const KeyBindingsRead read = readKeyBindings(file);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message opens with the path.
    EXPECT_EQ(read.error.rfind(file.string() + ":", 0), 0u) << read.error;
    EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.text << "\n" << read.error;
    // In the first case the valid "j" ahead of the bad name is dropped as well: the defaults are
    // not mixed with part of a list.
    EXPECT_EQ(read.bindings.left, KeyBindings{}.left) << c.text;
  }
}

// A file past the limit is never parsed: a huge one would otherwise take gigabytes.
TEST_F(KeyBindingsFile, AFileLargerThanAnyKeyFileIsRefusedUnread) {
  // The JSON is valid and takes 15 bytes, and trailing spaces are allowed, so size is the only
  // reason to refuse it.
  write(R"({"left": ["j"]})" + std::string(kMaxKeyBindingsBytes, ' '));
  const KeyBindingsRead read = readKeyBindings(file);
  EXPECT_EQ(read.error, file.string() + ": expected a key file of at most 64 KiB, found " +
                            std::to_string(kMaxKeyBindingsBytes + 15) + " bytes");
  EXPECT_EQ(read.bindings.left, KeyBindings{}.left);
}

TEST_F(KeyBindingsFile, PauseTakingEveryKeyOfADirectionIsWarnedAndKept) {
  const struct {
    // The last case frees only "a" from steering; the left arrow still steers left, so there is no
    // warning.
    std::string text, warning;
    std::size_t pauseKeys;  // kept as written
  } cases[] = {
      {R"({"pause": ["a", "Left", "Escape"]})",
       file.string() + ": every key of \"left\" also pauses, so no key steers left", 3},
      {R"({"up": ["p"], "down": ["p"], "pause": ["p"]})",
       file.string() + ": every key of \"up\" also pauses, so no key steers up\n" + file.string() +
           ": every key of \"down\" also pauses, so no key steers down",
       1},
      {R"({"pause": ["a", "Escape"]})", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write(c.text);
    const KeyBindingsRead read = readKeyBindings(file);
    EXPECT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.warning, c.warning);
    EXPECT_EQ(read.bindings.pause.size(), c.pauseKeys);
  }
}

}  // namespace
}  // namespace pounce

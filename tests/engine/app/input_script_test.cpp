/*
 * Parses input scripts from text and checks the resulting actions or the error, without running
 * any of them. A parse gives either a script or an error text that starts with the file name and a
 * line. The tests go from a script with many kinds of action, through numbers that must be
 * refused, to thousands of random texts that may only end in one of those two results.
 */
#include "engine/app/input_script.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

TEST(InputScript, ReadsEveryActionWithItsArguments) {
  const ScriptParse p = parseInputScriptText(
      "# a comment\n"
      "0.00 press  /UI/Menu/Start   # click\n"
      "0.10 stick  0.0 -1\n"
      "2.50 tap    0.50 0.30\n"
      "3.00 down 0.5 0.3\n3.10 move 0.6 0.3\n3.20 up\n"
      "4.00 tapnode /Level3/Owner/LegL\n"
      "5.00 call /GameManager Replay\n"
      "5.10 call GameManager.sound false\n"
      "5.20 call GameManager.PlaySound \"a # b\"\n"
      "5.30 call UiManager.KillCountUpdtae 3\n"
      "9 quit\n",
      "in.txt");
  ASSERT_TRUE(p.script) << p.error;
  const auto& a = p.script->actions;
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a[0].verb, ScriptVerb::Press);
  EXPECT_EQ(a[0].path, "/UI/Menu/Start");
  EXPECT_EQ(a[1].y, -1.0f);
  // A call target that starts with a slash is a node path followed by the method; one without is
  // split at the dot into type name and method.
  EXPECT_EQ(a[7].path, "/GameManager");
  EXPECT_EQ(a[7].method, "Replay");
  EXPECT_EQ(a[8].typeName, "GameManager");
  EXPECT_EQ(a[8].argument, Value{false});
  EXPECT_EQ(a[9].argument, Value{std::string("a # b")}) << "quotes keep blanks and '#'";
  // A bare number becomes a double. The odd method name is accepted, since names are not looked up
  // while parsing.
  EXPECT_EQ(a[10].argument, Value{3.0});
  EXPECT_EQ(a[11].line, 13);
}

// A NaN time never comes due and would hold back every later action, quit included.
TEST(InputScript, NumbersThatAreNotFiniteAreRefusedWithTheirLine) {
  for (const std::string line : {"nan quit", "inf quit", "-nan up", "0.1 tap nan 0.5",
                                 "0.1 stick 0 inf", "0.1 move 1e999 0", "1e400 quit"}) {
    // A good line goes first, so the error has to count lines and say 2.
    const ScriptParse p = parseInputScriptText("0 up\n" + line + "\n", "in.txt");
    EXPECT_FALSE(p.script) << line;
    // A search backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(p.error.rfind("in.txt:2: expected ", 0), 0u) << p.error;
  }
}

// Whatever the text, the reader gives a script or one error naming the file and a line.
TEST(InputScript, NeverFailsOtherwiseOnArbitraryText) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  Random random(42);
  // Besides plain letters there are quotes, '#', line ends, a control character and the two bytes
  // of an accented letter. Characters are drawn byte by byte, so broken UTF-8 turns up as well.
  const std::string alphabet = "0123456789. -/\"#\tabcdefghijklmnopqrstuvwxyz.\n\r\xc3\xa9\x01";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = random.rangeInclusive(0, 120);
    for (int i = 0; i < length; ++i)
      text +=
          alphabet[static_cast<std::size_t>(random.rangeInclusive(0, int(alphabet.size()) - 1))];
    // Purely random text rarely gets past the time and the verb. Every third text gets a valid
    // start, so that the reading of call targets and arguments is reached too.
    if (round % 3 == 0) text = "0.1 call " + text;
    const ScriptParse p = parseInputScriptText(text, "fuzz.txt");
    if (!p.script) {
      EXPECT_EQ(p.error.rfind("fuzz.txt:", 0), 0u) << p.error;
    }
  }
}

}  // namespace
}  // namespace pounce

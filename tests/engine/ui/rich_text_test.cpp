/*
 * Checks how tagged text is split into runs of one style each, and how colours are read. The table
 * parses each text against the same base style and compares the complete list of runs, so a stray
 * empty run or an unwanted split fails as surely as a wrong style. A last test covers alpha and
 * the colour parser by itself.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

// Regular weight, white, size 40: what text outside the tags must come out as.
const TextStyle kBase{false, glm::vec4(1.0f), 40.0f};
const glm::vec4 kRed{1, 0, 0, 1};

TextStyle with(bool bold, glm::vec4 colour, float size) {
  return TextStyle{bold, colour, size};
}

// An input and the exact runs it must give, in reading order. The name becomes part of the test's
// name.
struct RichCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

class RichTextTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTable, SplitsIntoStyledRuns) {
  EXPECT_EQ(parseRichText(GetParam().text, kBase), GetParam().runs);
}

// Relative sizes are taken from the base, so 50% of 40 is 20, and the alpha digits 80 are 128 of
// 255. A closed tag gives back what was in force around it: after Nested's inner tags, C is bold,
// white and 40 again. A tag that can't be read stays in the text, in one run with its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTable,
    ::testing::Values(
        RichCase{"Plain", "x3", {{"x3", kBase}}}, RichCase{"Empty", "", {}},
        RichCase{"Bold",
                 "a <b>big</b> cat",
                 {{"a ", kBase}, {"big", with(true, glm::vec4(1), 40)}, {" cat", kBase}}},
        RichCase{"HexColour", "<color=#ff0000>red</color>", {{"red", with(false, kRed, 40)}}},
        RichCase{"HexWithAlpha",
                 "<color=#00ff0080>g</color>",
                 {{"g", with(false, {0, 1, 0, 128 / 255.0f}, 40)}}},
        RichCase{"NamedColour",
                 "<color=red>Catch</color> it",
                 {{"Catch", with(false, kRed, 40)}, {" it", kBase}}},
        RichCase{"QuotedName", "<color=\"red\">x</color>", {{"x", with(false, kRed, 40)}}},
        RichCase{"Size", "<size=60>Level 2</size>", {{"Level 2", with(false, glm::vec4(1), 60)}}},
        RichCase{
            "SizePercent", "<size=50%>small</size>", {{"small", with(false, glm::vec4(1), 20)}}},
        RichCase{"Nested",
                 "<b><color=red>A<size=20>B</size></color>C</b>",
                 {{"A", with(true, kRed, 40)},
                  {"B", with(true, kRed, 20)},
                  {"C", with(true, glm::vec4(1), 40)}}},
        // Closing out of order ends that tag's part only.
        RichCase{"Crossed",
                 "<b>a<color=red>b</b>c</color>",
                 {{"a", with(true, glm::vec4(1), 40)},
                  {"b", with(true, kRed, 40)},
                  {"c", with(false, kRed, 40)}}},
        RichCase{"UnclosedRunsToTheEnd",
                 "<b>to the end",
                 {{"to the end", with(true, glm::vec4(1), 40)}}},
        RichCase{"UnknownTagIsText", "<i>x</i>", {{"<i>x</i>", kBase}}},
        RichCase{"BadColourIsText", "<color=#12>x</color>", {{"<color=#12>x</color>", kBase}}},
        RichCase{"BadSizeIsText", "<size=-3>x", {{"<size=-3>x", kBase}}},
        RichCase{"StrayCloseIsText", "a</b>b", {{"a</b>b", kBase}}},
        RichCase{"LoneAngle", "1 < 2", {{"1 < 2", kBase}}},
        RichCase{"EmptyTagPair", "<b></b>x", {{"x", kBase}}}),
    [](const ::testing::TestParamInfo<RichCase>& i) { return std::string(i.param.name); });

// The tag names no alpha of its own, so the blue text keeps the label's 0.5 and fades with it.
TEST(RichText, ColourAlphaFollowsTheLabel) {
  const TextStyle faded{false, glm::vec4(1, 1, 1, 0.5f), 40.0f};
  const auto runs = parseRichText("<color=#0000ff>x</color>", faded);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].style.color, glm::vec4(0, 0, 1, 0.5f));
  // Short form: each digit is doubled, so a becomes aa.
  EXPECT_EQ(parseColor("#abc"), glm::vec4(0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f, 1));
  // The whole name has to match; beginning with "red" is not enough.
  EXPECT_FALSE(parseColor("reddish").has_value());
}

}  // namespace
}  // namespace pounce

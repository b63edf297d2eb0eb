/*
 * Feeds JSON text to JsonDocument::parse and checks both of its results: the returned document and
 * the list of SceneProblem it appends to. Broken text must give a null document and exactly one
 * problem with its line, column, expected part and found part. Sound text must give a document
 * whose values can be read through root() and whose written positions can be asked for through
 * place(). A repeated key falls in between, since it adds a problem but still yields a document.
 */
#include "engine/scene/json_document.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

// One broken text and the four parts of the single problem it must give. Line and column start at
// 1, so an empty text fails at 1:1.
struct Malformed {
  const char* text;
  int line;
  int column;
  const char* expected;
  const char* found;
};

TEST(JsonDocument, SyntaxErrorsNameTheLineColumnAndWhatWasExpected) {
  // Columns count characters, not bytes: 'é' takes two bytes, yet the x in the case that uses it
  // as a key is at column 8, not 9. A number too large is reported where it starts, while a bad
  // digit or escape is reported at the offending character.
  const Malformed cases[] = {
      {"", 1, 1, "a value (object, array, \"text\", number, true, false or null)",
       "the end of the file"},
      {"{\n  \"a\": 1\n  \"b\": 2\n}", 3, 3, "',' or '}'", "'\"'"},
      {"{ \"a\": [1, 2,] }", 1, 14,
       "a value (object, array, \"text\", number, true, false or null)", "']'"},
      {"{ \"a\": 1, }", 1, 11, "a key in double quotes", "'}'"},
      {"{ a: 1 }", 1, 3, "a key in double quotes or '}'", "'a'"},
      {"{ \"a\" 1 }", 1, 7, "':' after the key", "'1'"},
      {"{ \"name\": \"Cat\n\" }", 1, 15, "a closing '\"' before the end of the line",
       "the end of the line"},
      {"{ \"a\": tru }", 1, 8, "a value (object, array, \"text\", number, true, false or null)",
       "'t'"},
      {"[1] [2]", 1, 5, "the end of the file after the top value", "'['"},
      {"{ \"é\": x }", 1, 8, "a value (object, array, \"text\", number, true, false or null)",
       "'x'"},
      {"[\"\xC3\"]", 1, 3, "UTF-8 text", "byte 0xC3 (not UTF-8 text)"},
      {"[\"\\q\"]", 1, 4, "an escape: \\\" \\\\ \\/ \\b \\f \\n \\r \\t or \\uXXXX", "'q'"},
      {"[\"\\uD800\"]", 1, 9, "\\u and the second half of a surrogate pair", "'\"'"},
      {"[01]", 1, 3, "',' or ']'", "'1'"},
      {"[-]", 1, 3, "a digit", "']'"},
      {"[1.]", 1, 4, "a digit after '.'", "']'"},
      {"[1e999]", 1, 2, "a number no larger than about 1.8e308", "1e999"},
      {"// note\n{}", 1, 1, "a value (object, array, \"text\", number, true, false or null)",
       "'/'"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<SceneProblem> problems;
    EXPECT_EQ(JsonDocument::parse("f.json", c.text, problems), nullptr);
    // Parsing stops at the first syntax error, so one mistake never drags further problems behind
    // it. The assert also guards the indexing of problems[0] below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, c.line);
    EXPECT_EQ(problems[0].column, c.column);
    EXPECT_EQ(problems[0].expected, c.expected);
    EXPECT_EQ(problems[0].found, c.found);
  }
  std::vector<SceneProblem> problems;
  (void)JsonDocument::parse("f.json", "{\n  \"a\": [1 2]\n}", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message(), "f.json:2:11: expected ',' or ']', found '2'");
}

TEST(JsonDocument, DeepNestingIsAProblemNotACrash) {
  std::vector<SceneProblem> problems;
  // The brackets are never closed, but the depth limit has to be hit long before the end of the
  // text is. With 200 levels allowed, the bracket at column 201 is the one reported.
  const std::string deep(100000, '[');
  EXPECT_EQ(JsonDocument::parse("f.json", deep, problems), nullptr);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].column, JsonDocument::MaxDepth + 1);
  EXPECT_EQ(problems[0].expected, "at most 200 levels of nesting");
}

TEST(JsonDocument, EveryValueKnowsWhereItWasWritten) {
  const char* text =
      "{ \"nodes\": [\n"
      "    { \"name\": \"Çat\", \"components\": [\n"
      "        { \"speed\": 3, \"a/b~\": [true, null] } ] },\n"
      "    7 ] }";
  std::vector<SceneProblem> problems;
  const auto doc = JsonDocument::parse("f.json", text, problems);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(problems.empty());
  struct Place {
    const char* pointer;
    int line;
    int column;
  };
  // A member's place is the opening quote of its key, and an array element's place is its own
  // first character. In a JSON pointer "~1" stands for '/' and "~0" for '~', so "a~1b~0" finds the
  // key "a/b~".
  const Place places[] = {
      {"", 1, 1},
      {"/nodes", 1, 3},
      {"/nodes/0", 2, 5},
      {"/nodes/0/name", 2, 7},
      {"/nodes/0/components", 2, 22},  // the 'Ç' before counts as one character
      {"/nodes/0/components/0/speed", 3, 11},
      {"/nodes/0/components/0/a~1b~0", 3, 23},
      {"/nodes/0/components/0/a~1b~0/1", 3, 38},
      {"/nodes/1", 4, 5},
      {"/nodes/0/components/0/speed/not/written", 3, 11},  // the deepest part that exists
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.pointer);
    EXPECT_EQ(doc->place(p.pointer).line, p.line);
    EXPECT_EQ(doc->place(p.pointer).column, p.column);
  }
  EXPECT_EQ(doc->root()["nodes"][0]["components"][0]["a/b~"][0], true);
}

TEST(JsonDocument, ValuesKeepTheirKindsAndRepeatedKeysAreReported) {
  std::vector<SceneProblem> problems;
  const auto doc = JsonDocument::parse(
      "f.json",
      R"({ "big": 18446744073709551615, "neg": -9223372036854775808, "huge": 1e300, "tiny": 1e-400,
           "text": "tab\t\u00e9\ud83d\ude00", "a": 1, "a": 2 })",
      problems);
  ASSERT_TRUE(doc);
  const nlohmann::json& j = doc->root();
  // 18446744073709551615 is 2^64 - 1, which fits only an unsigned 64-bit integer; going through a
  // double would round it.
  EXPECT_TRUE(j["big"].is_number_unsigned());
  EXPECT_EQ(j["big"].get<std::uint64_t>(), 18446744073709551615ull);
  EXPECT_EQ(j["neg"].get<std::int64_t>(), INT64_MIN);
  EXPECT_DOUBLE_EQ(j["huge"].get<double>(), 1e300);
  // A number too small for a double becomes zero without a problem, unlike 1e999 above, which is
  // refused.
  EXPECT_EQ(j["tiny"].get<double>(), 0.0);
  EXPECT_EQ(j["text"], "tab\t\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(j["a"], 2);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(
      problems[0].message(),
      R"(f.json:2:55: /a: expected each key once in an object, found "a" a second time (this later value is used))");
}

}  // namespace
}  // namespace pounce

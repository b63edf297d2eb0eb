/*
 * Checks the C-library fallbacks for float text conversion against std::to_chars and
 * std::from_chars, over tables of edge cases. Writing compares the two strings; reading compares
 * the error code, the stop position and the value, for double and again for float. The standard
 * library's own result is the expected value, so none is spelled out here.
 */
#include "engine/core/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace pounce {
namespace {

std::string written(float value, bool fixed, bool fallback) {
  // Fixed form needs the most room: max() has 39 digits, and denorm_min(), 1e-45, takes 47
  // characters.
  char text[128];
  const std::to_chars_result r =
      fallback ? detail::printfToChars(text, text + sizeof text, value, fixed)
      : fixed  ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
               : std::to_chars(text, text + sizeof text, value);
  EXPECT_EQ(r.ec, std::errc{});
  // to_chars writes no terminating null, so r.ptr marks the end of the text.
  return std::string(text, r.ptr);
}

// The C library's forms stand in for the standard library's where it has none, so they must
// write what it writes, character for character.
TEST(FloatChars, TheFallbackWritesWhatTheStandardLibraryWrites) {
  const float values[] = {0.0f,
                          -0.0f,
                          0.1f,
                          1.0f,
                          -2.5f,
                          100000.0f,
                          1e-5f,
                          0.0001f,
                          1234567.0f,
                          1e14f,
                          3.14159265f,
                          1e20f,
                          1e-40f,
                          123.456f,
                          16777216.0f,
                          0.3f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          -7.25e-3f};
  for (float v : values) {
    for (bool fixed : {false, true}) {
      // Comparing text rather than numbers also tells -0.0 from 0.0.
      EXPECT_EQ(written(v, fixed, true), written(v, fixed, false)) << v << (fixed ? " fixed" : "");
    }
  }
}

TEST(FloatChars, TheFallbackReadsWhatTheStandardLibraryReads) {
  // strtod alone would accept "+1", " 1" and the hex "0x10"; from_chars refuses the first two and
  // reads only the 0 of the third. "2.5e-3x" must stop at the x, and "1e" after the 1.
  const std::string_view texts[] = {
      "0",      "-0.5", "1e3",   "2.5e-3x", ".5",           "5.",   "1e",       "1e+",
      "-",      "",     "+1",    " 1",      "inf",          "-INF", "infinity", "nan",
      "nan(1)", "0x10", "1e400", "1e-400",  "3.4028235e38", "12abc"};
  for (std::string_view t : texts) {
    double ours = 7.0;
    double theirs = 7.0;
    const auto a = detail::strtodFromChars(t.data(), t.data() + t.size(), ours);
    const auto b = std::from_chars(t.data(), t.data() + t.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << '"' << t << '"';
    EXPECT_EQ(a.ptr - t.data(), b.ptr - t.data()) << '"' << t << '"';
    // Both start at 7: a failed read must leave it so.
    if (!std::isnan(theirs)) {
      EXPECT_EQ(ours, theirs) << '"' << t << '"';
    }
    // Range depends on the target type: 3.4028235e38 is the largest float but an ordinary double.
    float ourFloat = 7.0f;
    float theirFloat = 7.0f;
    const auto c = detail::strtodFromChars(t.data(), t.data() + t.size(), ourFloat);
    const auto d = std::from_chars(t.data(), t.data() + t.size(), theirFloat);
    EXPECT_EQ(c.ec, d.ec) << '"' << t << "\" as a float";
    // NaN never equals itself, so its value is not compared.
    if (!std::isnan(theirFloat)) {
      EXPECT_EQ(ourFloat, theirFloat) << '"' << t << "\" as a float";
    }
  }
}

}  // namespace
}  // namespace pounce

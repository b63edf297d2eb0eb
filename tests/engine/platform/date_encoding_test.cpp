/*
 * Checks the 64-bit form in which local times are stored: the top two bits hold a kind, the low 62
 * bits hold UTC ticks. Text is parsed to an instant, turned into a local time, encoded, and
 * decoded again, and the tests compare both the raw bits and the formatted result. The local side
 * depends on TZ at the moment of each call, so tests that read a local time set a zone first. The
 * number-to-text helpers are covered too, since the encoded value also travels as decimal text.
 */
#include "engine/platform/date_encoding.h"

#include "platform_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pounce {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// 2026-12-23 11:00 UTC in ticks since 0001-01-01, worked out apart from the code under test.
constexpr std::int64_t k1100UtcTicks = 639'336'204'000'000'000;
// Keeps bits 0 to 61, which strips the two kind bits.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

// Needs the wanted zone in force already, both for text without an offset and for the conversion.
// EXPECT does not stop on a failed parse, so value_or supplies an instant instead of reading an
// empty optional.
LocalDateTime localAt(const char* iso) {
  const ParsedInstant parsed = parseIsoInstant(iso);
  EXPECT_TRUE(parsed.instant) << parsed.error;
  return toLocal(parsed.instant.value_or(Clock::Instant{}));
}

TEST(DateEncoding, NoonInAZoneOneHourAheadHoldsElevenUtcAsALocalKind) {
  test::ZoneOverride zone("XXX-1");
  const LocalDateTime noon = localAt("2026-12-23T12:00:00");
  EXPECT_EQ(formatIso(noon), "2026-12-23T12:00:00+01:00");

  const std::int64_t encoded = encodeLocal(noon);
  const auto bits = static_cast<std::uint64_t>(encoded);
  // Kind 2 sets the top bit, so an encoded local time is negative as a signed number.
  EXPECT_LT(encoded, 0);
  EXPECT_EQ(bits >> 62, 2u);
  EXPECT_EQ(bits & kTicksMask, static_cast<std::uint64_t>(k1100UtcTicks));

  // -2^63 + the ticks of 11:00 UTC.
  const std::string text = int64ToText(encoded);
  EXPECT_EQ(text, "-8584035832854775808");
  const std::optional<std::int64_t> parsed = parseInt64(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, encoded);
  const std::optional<LocalDateTime> back = decodeDate(*parsed);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, noon);
  EXPECT_EQ(formatIso(*back), "2026-12-23T12:00:00+01:00");
}

TEST(DateEncoding, ReadingInAnotherZoneKeepsTheInstant) {
  std::int64_t encoded = 0;
  {
    // This zone must end before the next begins, so that encoding and decoding really happen under
    // different offsets.
    test::ZoneOverride zone("XXX-1");
    encoded = encodeLocal(localAt("2026-12-23T12:00:00.5"));
  }
  // The POSIX sign runs against the usual one: "YYY+5" is five hours behind UTC, so 11:00:00.5 UTC
  // reads as 06:00:00.5.
  test::ZoneOverride zone("YYY+5");
  const std::optional<LocalDateTime> back = decodeDate(encoded);
  ASSERT_TRUE(back);
  EXPECT_EQ(formatIso(*back), "2026-12-23T06:00:00.5000000-05:00");
  EXPECT_EQ(back->utcTicks(), k1100UtcTicks + kTicksPerSecond / 2);
}

// Each side of a change to summer time uses the offset of its own instant.
TEST(DateEncoding, OffsetIsTheOneInForceAtEachInstant) {
  // The zone's rules come from this file; without them the two offsets expected below cannot be
  // produced.
  if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) {
    GTEST_SKIP() << "tzdata is not installed (scripts/setup installs it)";
  }
  test::ZoneOverride zone("Europe/Berlin");
  // Clocks went from 02:00 to 03:00 local at 01:00 UTC on 2026-03-29.
  const LocalDateTime winter = localAt("2026-03-29T00:30:00Z");
  const LocalDateTime summer = localAt("2026-03-29T01:30:00Z");
  EXPECT_EQ(formatIso(winter), "2026-03-29T01:30:00+01:00");
  EXPECT_EQ(formatIso(summer), "2026-03-29T03:30:00+02:00");

  const std::optional<LocalDateTime> summerBack = decodeDate(encodeLocal(summer));
  ASSERT_TRUE(summerBack);
  EXPECT_EQ(*summerBack, summer);
  // The low bits must equal the UTC ticks, not the wall-clock ticks, which are two hours further
  // on in summer.
  EXPECT_EQ(
      static_cast<std::uint64_t>(encodeLocal(summer)) & kTicksMask,
      static_cast<std::uint64_t>(utcTicksOf(*parseIsoInstant("2026-03-29T01:30:00Z").instant)));
  // One real hour apart, two hours apart on the wall clock.
  EXPECT_EQ(minutesBetween(summer, winter), 120.0);
  EXPECT_EQ(summer.utcTicks() - winter.utcTicks(), 3600 * kTicksPerSecond);
}

TEST(DateEncoding, MinutesBetweenLocalTimes) {
  test::ZoneOverride zone("XXX-1");
  const LocalDateTime now = localAt("2026-12-23T12:00:00");
  // The result is now minus then, so a later time gives a negative number. From 11:00:01 to
  // 12:00:00 is 59 minutes and 59 seconds, hence 59 + 59/60.
  const struct {
    const char* then;
    double minutes;
  } cases[] = {
      {"2026-12-23T11:58:00", 2.0},    {"2026-12-23T11:00:01", 59.0 + 59.0 / 60.0},
      {"2026-12-22T12:00:00", 1440.0}, {"2026-12-16T12:00:00", 7.0 * 1440.0},
      {"2026-12-23T12:05:00", -5.0},   {"2026-12-23T12:00:00", 0.0},
  };
  for (const auto& c : cases) {
    // Each time goes through the stored form first, so the difference is taken on a decoded value.
    const std::optional<LocalDateTime> then = decodeDate(encodeLocal(localAt(c.then)));
    ASSERT_TRUE(then) << c.then;
    EXPECT_DOUBLE_EQ(minutesBetween(now, *then), c.minutes) << c.then;
  }
}

TEST(DateEncoding, DecodeRejectsKindsAndTicksThatAreNotDates) {
  // Builds raw values that encodeLocal would not give; ticks must stay below 2^62 or they would
  // spill into the kind bits.
  const auto pack = [](std::uint64_t kind, std::uint64_t ticks) {
    return static_cast<std::int64_t>((kind << 62) | ticks);
  };
  test::ZoneOverride zone("UTC0");
  // Kind 1 is accepted as well, with its ticks taken as UTC.
  const std::optional<LocalDateTime> utcKind = decodeDate(pack(1, k1100UtcTicks));
  ASSERT_TRUE(utcKind);
  EXPECT_EQ(utcKind->utcTicks(), k1100UtcTicks);

  EXPECT_FALSE(decodeDate(pack(0, k1100UtcTicks)));
  EXPECT_FALSE(decodeDate(pack(3, k1100UtcTicks)));
  // All bits set: kind 3 with the largest possible tick field.
  EXPECT_FALSE(decodeDate(-1));
  // The tick after 9999-12-31 23:59:59.9999999.
  EXPECT_FALSE(decodeDate(pack(2, 3'155'378'976'000'000'000)));
  // The last tick of the range and tick zero are both still dates, so the limits are inclusive.
  EXPECT_TRUE(decodeDate(pack(2, 3'155'378'975'999'999'999)));
  EXPECT_TRUE(decodeDate(pack(2, 0)));
}

TEST(DateEncoding, TextParsesOnlyWholeSignedDecimalNumbers) {
  // The smallest value is written as -max - 1 because its digits without the sign do not fit a
  // signed 64-bit literal. The last row is one above the maximum and must be refused, not wrapped.
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"0", 0},
      {"-8584035832854775808", -8584035832854775807 - 1},
      {"9223372036854775807", 9223372036854775807},
      {"-9223372036854775808", -9223372036854775807 - 1},
      {"", std::nullopt},
      {"-", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"+1", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"--1", std::nullopt},
      {"On", std::nullopt},
      {"9223372036854775808", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseInt64(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(int64ToText(-8584035832854775807 - 1), "-8584035832854775808");
}

}  // namespace
}  // namespace pounce

/*
 * Checks the clock that can be pinned and the parser that turns ISO text into an instant. Nearly
 * all of the expected values derive from one shared instant, 11:00 UTC on 2026-12-23, so many
 * parse rows are different spellings of the same moment. Failed parses are compared by their whole
 * message, which makes the wording and the character positions part of the contract. The last test
 * joins the pieces: parsed text pins the clock, and its reading is formatted in the zone that TZ
 * sets.
 */
#include "engine/platform/clock.h"

#include "engine/platform/date_encoding.h"
#include "platform_fixtures.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const Clock::Instant k1100Utc = sys_days{2026y / December / 23} + 11h;

TEST(Clock, PinnedClockMovesOnlyWithAdvancedGameTime) {
  Clock clock;
  EXPECT_FALSE(clock.pinned());
  clock.pin(k1100Utc);
  EXPECT_TRUE(clock.pinned());
  EXPECT_EQ(clock.now(), k1100Utc);
  EXPECT_EQ(clock.now(), k1100Utc);
  // The sum must come out at exactly ten seconds. Cutting each step to whole nanoseconds would
  // give 600 * 16,666,666 ns, which is 400 ns short and fails the comparison.
  for (int frame = 0; frame < 600; ++frame) clock.advance(1.0 / 60.0);
  EXPECT_EQ(clock.now(), k1100Utc + 10s);

  // A second pin replaces the first and drops the ten seconds advanced since then.
  clock.pin(k1100Utc + 1h);
  EXPECT_EQ(clock.now(), k1100Utc + 1h);

  const auto before = system_clock::now();
  clock.unpin();
  // Game time must not move an unpinned clock: an hour added here would break the 1800 s bound
  // below.
  clock.advance(3600.0);
  EXPECT_GE(clock.now(), before);
  EXPECT_LT(clock.now(), before + 1800s);
}

TEST(Clock, ParsesIsoTimesWithOffsets) {
  // An offset is subtracted to get UTC: 05:30 at -05:30 is 11:00, and 00:30 on 1 January at +01:00
  // falls back to 23:30 on 31 December. Fraction digits after the ninth are dropped, not rounded.
  const struct {
    const char* text;
    Clock::Instant expected;
  } cases[] = {
      {"2026-12-23T11:00:00Z", k1100Utc},
      {"2026-12-23T11:00:00z", k1100Utc},
      {"2026-12-23 11:00Z", k1100Utc},
      {"2026-12-23T12:00:00+01:00", k1100Utc},
      {"2026-12-23T12:00:00+0100", k1100Utc},
      {"2026-12-23T12:00:00+01", k1100Utc},
      {"2026-12-23T05:30:00-05:30", k1100Utc},
      {"2026-12-23T11:00:00.25Z", k1100Utc + 250ms},
      {"2026-12-23T11:00:00.1234567891Z", k1100Utc + 123456789ns},
      {"2024-02-29T00:00:00Z", sys_days{2024y / February / 29}},
      {"2027-01-01T00:30:00+01:00", sys_days{2026y / December / 31} + 23h + 30min},
  };
  for (const auto& c : cases) {
    const ParsedInstant parsed = parseIsoInstant(c.text);
    ASSERT_TRUE(parsed.instant) << c.text << ": " << parsed.error;
    EXPECT_EQ(*parsed.instant, c.expected) << c.text;
    EXPECT_TRUE(parsed.error.empty());
  }
}

TEST(Clock, BadIsoTimesSayWhatIsWrongAndWhere) {
  // Positions count from 1, and a text that ends too early is reported one past its last
  // character: the 23 characters ending in "+01:" give character 24. Out-of-range numbers give the
  // allowed range instead, and the day limit follows month and year, 28 for February 2026.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "expected a four-digit year at character 1"},
      {"26-12-23T11:00Z", "expected a four-digit year at character 1"},
      {"2026/12/23T11:00Z", "expected '-' at character 5"},
      {"2026-13-01T00:00Z", "month 13 is not 1-12"},
      {"2026-02-29T00:00Z", "day 29 is not 1-28"},
      {"1800-01-01T00:00Z", "year 1800 is not 1900-2200"},
      {"2026-12-23", "expected 'T' between date and time at character 11"},
      {"2026-12-23T24:00Z", "hour 24 is not 0-23"},
      {"2026-12-23T11:60Z", "minute 60 is not 0-59"},
      {"2026-12-23T11:00:61Z", "second 61 is not 0-59"},
      {"2026-12-23T11:00:00.Z", "expected digits after the decimal point at character 21"},
      {"2026-12-23T11:00:00+1", "expected a two-digit offset hour at character 21"},
      {"2026-12-23T11:00:00+01:", "expected two-digit offset minutes at character 24"},
      {"2026-12-23T11:00:00+01:75", "offset minute 75 is not 0-59"},
      {"2026-12-23T11:00:00 UTC",
       "expected 'Z', '+HH:MM' or '-HH:MM' after the time at character 20"},
      {"2026-12-23T11:00:00Zjunk", "expected the end of the text at character 21"},
  };
  for (const auto& c : cases) {
    const ParsedInstant parsed = parseIsoInstant(c.text);
    EXPECT_FALSE(parsed.instant) << c.text;
    EXPECT_EQ(parsed.error, "time \"" + std::string(c.text) + "\": " + c.error);
  }
}

// The zone of a run comes from TZ: a time with no offset is local, and an offset in the text
// moves only the instant.
TEST(Clock, LocalZoneComesFromTzNotFromTheText) {
  test::ZoneOverride zone("XXX-1");
  const ParsedInstant local = parseIsoInstant("2026-12-23T12:00:00");
  ASSERT_TRUE(local.instant) << local.error;
  EXPECT_EQ(*local.instant, k1100Utc);

  // 16:00 at +05:00 is 11:00 UTC, which this zone shows as 12:00.
  const ParsedInstant elsewhere = parseIsoInstant("2026-12-23T16:00:00+05:00");
  ASSERT_TRUE(elsewhere.instant) << elsewhere.error;
  Clock clock;
  clock.pin(*elsewhere.instant);
  EXPECT_EQ(formatIso(toLocal(clock.now())), "2026-12-23T12:00:00+01:00");
}

}  // namespace
}  // namespace pounce

// Local date-times and their signed 64-bit encoding, as kept in the settings text "OfflineTimer".
//
// Encoding: bits 0-61 hold the instant in UTC as 100 ns ticks since 0001-01-01 00:00 of the
// proleptic Gregorian calendar; bits 62-63 hold the kind, 2 for a local time (so the number is
// negative). Local time is converted with the TZ zone's offset at the instant concerned, found
// with POSIX localtime_r; call tzset() after changing TZ.
#pragma once

#include "engine/platform/clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pounce {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;  ///< one tick is 100 ns

/// A wall-clock time in the local zone, with the zone's offset at that moment.
struct LocalDateTime {
  std::int64_t ticks = 0;          ///< local wall-clock time, 100 ns ticks since 0001-01-01 00:00
  std::int32_t offsetSeconds = 0;  ///< the zone's offset east of UTC at this instant

  /// The same instant in UTC ticks.
  [[nodiscard]] std::int64_t utcTicks() const noexcept {
    return ticks - std::int64_t{offsetSeconds} * kTicksPerSecond;
  }
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

/// The instant as local time in the TZ zone.
[[nodiscard]] LocalDateTime toLocal(Clock::Instant instant);
/// UTC ticks (see the encoding) as local time in the TZ zone.
[[nodiscard]] LocalDateTime localFromUtcTicks(std::int64_t utcTicks);
/// UTC ticks of an instant.
[[nodiscard]] std::int64_t utcTicksOf(Clock::Instant instant);

/// Packs the instant as kind 2 (local). Instants outside years 1 to 9999 are clamped to them.
[[nodiscard]] std::int64_t encodeLocal(const LocalDateTime& local);
/// Unpacks kind 2 (local) or kind 1 (UTC) into local time; nullopt for the other kinds and for
/// ticks past the end of year 9999.
[[nodiscard]] std::optional<LocalDateTime> decodeDate(std::int64_t encoded);

/// later - earlier in minutes of wall-clock time (a change to or from summer time in between
/// counts as the hour the clocks moved).
[[nodiscard]] double minutesBetween(const LocalDateTime& later, const LocalDateTime& earlier);

/// Decimal text of a signed 64-bit integer, "-" in front when negative.
[[nodiscard]] std::string int64ToText(std::int64_t value);
/// The whole text as a signed decimal 64-bit integer; nullopt for anything else (spaces, "+",
/// other characters, overflow, empty).
[[nodiscard]] std::optional<std::int64_t> parseInt64(std::string_view text);

/// "2026-12-23T12:00:00+01:00" (a seven-digit fraction only when there is one): for logs and tests.
[[nodiscard]] std::string formatIso(const LocalDateTime& local);

}  // namespace pounce

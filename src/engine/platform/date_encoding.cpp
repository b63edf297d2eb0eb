/*
 * Converts between system-clock instants, local date-times in 100 ns ticks and the packed 64-bit
 * form, and writes them as text. Everything passes through UTC ticks: localFromUtcTicks looks up
 * the zone's offset for that instant and adds it, and encodeLocal subtracts it again before
 * packing. The offset itself is not packed, so decoding uses the zone in force at that time.
 */
#include "engine/platform/date_encoding.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <ctime>

namespace pounce {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;

constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719'162;
constexpr std::int64_t kUnixEpochTicks = kUnixEpochDays * kTicksPerDay;
// The last tick of 9999-12-31.
constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
// kMaxTicks is about 3.16e18 and 2^62 about 4.61e18, so a valid tick count never reaches the kind
// bits.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kKindUtc = std::uint64_t{1} << 62;
constexpr std::uint64_t kKindLocal = std::uint64_t{2} << 62;

// Rounds down where plain division rounds towards zero: floorDiv(-1, 10) is -1, not 0. Times
// before 1970 need this to land in the right second.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::int32_t zoneOffsetAt(std::int64_t utcTicks) {
  const std::time_t seconds =
      static_cast<std::time_t>(floorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
  std::tm fields{};
  // If the conversion fails, the time is treated as UTC.
  if (!localtime_r(&seconds, &fields)) return 0;
  return static_cast<std::int32_t>(fields.tm_gmtoff);
}

}  // namespace

std::int64_t utcTicksOf(Clock::Instant instant) {
  return kUnixEpochTicks + std::chrono::floor<Ticks>(instant.time_since_epoch()).count();
}

LocalDateTime localFromUtcTicks(std::int64_t utcTicks) {
  const std::int32_t offset = zoneOffsetAt(utcTicks);
  return {utcTicks + std::int64_t{offset} * kTicksPerSecond, offset};
}

LocalDateTime toLocal(Clock::Instant instant) {
  return localFromUtcTicks(utcTicksOf(instant));
}

std::int64_t encodeLocal(const LocalDateTime& local) {
  // Clamped before the cast, since a negative count would otherwise fill the kind bits.
  const auto utc =
      static_cast<std::uint64_t>(std::clamp<std::int64_t>(local.utcTicks(), 0, kMaxTicks));
  return static_cast<std::int64_t>(utc | kKindLocal);
}

std::optional<LocalDateTime> decodeDate(std::int64_t encoded) {
  const auto bits = static_cast<std::uint64_t>(encoded);
  const std::uint64_t kind = bits & ~kTicksMask;
  const std::uint64_t ticks = bits & kTicksMask;
  if ((kind != kKindLocal && kind != kKindUtc) || ticks > static_cast<std::uint64_t>(kMaxTicks)) {
    return std::nullopt;
  }
  return localFromUtcTicks(static_cast<std::int64_t>(ticks));
}

double minutesBetween(const LocalDateTime& later, const LocalDateTime& earlier) {
  // Subtracts local ticks, not UTC: from 01:30+01:00 to 03:30+02:00 is 120 minutes here, though 60
  // passed.
  return static_cast<double>(later.ticks - earlier.ticks) / (60.0 * kTicksPerSecond);
}

std::string int64ToText(std::int64_t value) {
  return std::to_string(value);
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12a" yields 12 with `ptr` short of
  // `end`.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::string formatIso(const LocalDateTime& local) {
  // Local ticks can be negative, such as UTC tick 0 in a zone west of UTC; rounding down keeps
  // `inDay` within 0 to one day.
  const std::int64_t days = floorDiv(local.ticks, kTicksPerDay);
  const std::int64_t inDay = local.ticks - days * kTicksPerDay;
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{days - kUnixEpochDays}}};
  const std::int64_t second = inDay / kTicksPerSecond;
  const std::int64_t fraction = inDay % kTicksPerSecond;

  std::string text =
      fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), second / 3600, second / 60 % 60, second % 60);
  if (fraction != 0) text += fmt::format(".{:07}", fraction);
  const std::int32_t offset = local.offsetSeconds;
  // The sign is written separately, so -12,600 seconds becomes "-03:30" and not a minus in both
  // parts.
  const std::int32_t magnitude = offset < 0 ? -offset : offset;
  text +=
      fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
  return text;
}

}  // namespace pounce

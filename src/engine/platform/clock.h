// Clock: the one source of "now" for the game. Real time by default; a headless run pins it to an
// instant and advances it with game time, so a run with the same input sees the same dates.
// The local zone always comes from the TZ environment (POSIX localtime_r), never from the clock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pounce {

class Clock {
 public:
  using Instant = std::chrono::system_clock::time_point;  ///< a UTC instant

  /// The current instant: the system clock, or the pinned instant plus the time advanced since.
  [[nodiscard]] Instant now() const;

  /// Freezes the clock at `instant`; only advance() moves it from then on.
  void pin(Instant instant);
  /// Returns to the system clock.
  void unpin();
  /// Moves a pinned clock forward by `seconds` of game time; a real clock ignores it.
  void advance(double seconds);
  [[nodiscard]] bool pinned() const noexcept { return pinned_.has_value(); }

 private:
  std::optional<Instant> pinned_;
  double advanced_ =
      0.0;  // seconds since the pin; summed as a double so many small steps do not drift
};

struct ParsedInstant {
  std::optional<Clock::Instant> instant;
  std::string error;  ///< what is wrong and where, quoting the text; empty on success
};

/// Parses "YYYY-MM-DDTHH:MM[:SS[.fraction]]" followed by "Z", "+HH:MM", "-HH:MM", "+HHMM" or
/// "+HH"; with no offset the time is local wall-clock time in the TZ zone. A space may replace
/// "T". Years 1900 to 2200.
[[nodiscard]] ParsedInstant parseIsoInstant(std::string_view text);

}  // namespace pounce

/*
 * Supplies the game's time and turns ISO text into an instant. A pinned clock keeps its start and
 * the seconds added since apart, and now() joins them. parseIsoInstant walks the text once with an
 * IsoReader: date, time, optional seconds and fraction, then offset, giving up at the first
 * problem. Without an offset, mktime reads the fields as local time; with one, timegm reads them
 * as UTC and the offset is subtracted.
 */
#include "engine/platform/clock.h"

#include <charconv>
#include <ctime>

namespace pounce {

Clock::Instant Clock::now() const {
  if (!pinned_) return std::chrono::system_clock::now();
  // Rounds the whole sum on each read, not each step, so rounding errors do not pile up.
  const auto step = std::chrono::round<Instant::duration>(std::chrono::duration<double>(advanced_));
  return *pinned_ + step;
}

void Clock::pin(Instant instant) {
  pinned_ = instant;
  // Time advanced under an earlier pin must not carry over to the new one.
  advanced_ = 0.0;
}

void Clock::unpin() {
  pinned_.reset();
  advanced_ = 0.0;
}

void Clock::advance(double seconds) {
  if (pinned_) advanced_ += seconds;
}

namespace {

// Reads the ISO text left to right; the first problem found becomes the error.
class IsoReader {
 public:
  explicit IsoReader(std::string_view text) : text_(text) {}

  // Reads exactly `digits` digits and moves on only when they are all there, so an error names the
  // position where the number should start.
  bool number(int digits, int& out, const char* what) {
    const char* begin = text_.data() + pos_;
    if (text_.size() - pos_ < static_cast<std::size_t>(digits)) return expected(what);
    for (int i = 0; i < digits; ++i) {
      // from_chars alone would accept a minus sign, so "-1" would pass as a two-digit number.
      if (begin[i] < '0' || begin[i] > '9') return expected(what);
    }
    std::from_chars(begin, begin + digits, out);
    pos_ += static_cast<std::size_t>(digits);
    return true;
  }
  bool literal(char c, const char* what) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return expected(what);
  }
  bool range(int value, int low, int high, const char* what) {
    if (value >= low && value <= high) return true;
    return fail(std::string(what) + " " + std::to_string(value) + " is not " + std::to_string(low) +
                "-" + std::to_string(high));
  }
  // Records the error and returns false, so it can end an && chain or be called just for the
  // message. Positions count from 1.
  bool expected(const char* what) {
    return fail("expected " + std::string(what) + " at character " + std::to_string(pos_ + 1));
  }
  bool fail(const std::string& why) {
    // Keeps the first error; later calls leave it as it is.
    if (error_.empty()) error_ = "time \"" + std::string(text_) + "\": " + why;
    return false;
  }

  [[nodiscard]] bool atEnd() const { return pos_ == text_.size(); }
  // '\0' stands for the end of the text, so callers can compare the next character without a
  // length check.
  [[nodiscard]] char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  void skip() { ++pos_; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

bool isLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1-12, as it indexes the table. February 2000 has 29 days, February 2100 has 28.
int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

ParsedInstant parseIsoInstant(std::string_view text) {
  IsoReader in(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  long long nanos = 0;
  // The order matters: the month's range is checked before daysIn() uses it as an index.
  const bool dateOk = in.number(4, year, "a four-digit year") && in.literal('-', "'-'") &&
                      in.number(2, month, "a two-digit month") && in.literal('-', "'-'") &&
                      in.number(2, day, "a two-digit day") && in.range(year, 1900, 2200, "year") &&
                      in.range(month, 1, 12, "month") &&
                      in.range(day, 1, daysIn(year, month), "day");
  if (!dateOk) return {std::nullopt, in.error()};

  if (in.peek() == 'T' || in.peek() == ' ') {
    in.skip();
  } else {
    in.expected("'T' between date and time");
    return {std::nullopt, in.error()};
  }
  if (!(in.number(2, hour, "a two-digit hour") && in.literal(':', "':'") &&
        in.number(2, minute, "two-digit minutes") && in.range(hour, 0, 23, "hour") &&
        in.range(minute, 0, 59, "minute"))) {
    return {std::nullopt, in.error()};
  }
  if (in.peek() == ':') {
    in.skip();
    if (!(in.number(2, second, "two-digit seconds") && in.range(second, 0, 59, "second"))) {
      return {std::nullopt, in.error()};
    }
    if (in.peek() == '.' || in.peek() == ',') {
      in.skip();
      int digits = 0;
      while (in.peek() >= '0' && in.peek() <= '9') {
        // Digits past the ninth are read but dropped, which also keeps `nanos` below one second.
        if (digits < 9) nanos = nanos * 10 + (in.peek() - '0');
        ++digits;
        in.skip();
      }
      if (digits == 0) {
        in.expected("digits after the decimal point");
        return {std::nullopt, in.error()};
      }
      // Scales a short fraction to nanoseconds: ".25" gives 25 after two digits, then seven more
      // tens make 250,000,000.
      for (int d = digits; d < 9; ++d) nanos *= 10;
    }
  }

  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;

  std::time_t seconds = 0;
  if (in.atEnd()) {
    fields.tm_isdst = -1;  // let the zone decide whether summer time applies
    seconds = std::mktime(&fields);
  } else {
    int sign = 0, offsetHours = 0, offsetMinutes = 0;
    const char c = in.peek();
    if (c == 'Z' || c == 'z') {
      in.skip();
    } else if (c == '+' || c == '-') {
      sign = c == '+' ? 1 : -1;
      in.skip();
      if (!in.number(2, offsetHours, "a two-digit offset hour")) return {std::nullopt, in.error()};
      const bool colon = in.peek() == ':';
      if (colon) in.skip();
      // A colon makes the minutes compulsory; without one they are read only if text remains. So
      // "+01", "+0130" and "+01:30" pass, and "+01:" fails.
      if ((colon || !in.atEnd()) && !in.number(2, offsetMinutes, "two-digit offset minutes")) {
        return {std::nullopt, in.error()};
      }
      if (!(in.range(offsetHours, 0, 23, "offset hour") &&
            in.range(offsetMinutes, 0, 59, "offset minute"))) {
        return {std::nullopt, in.error()};
      }
    } else {
      in.expected("'Z', '+HH:MM' or '-HH:MM' after the time");
      return {std::nullopt, in.error()};
    }
    if (!in.atEnd()) {
      in.expected("the end of the text");
      return {std::nullopt, in.error()};
    }
    // An offset east of UTC is ahead of it, so it is subtracted: 12:00+01:30 takes off 5400
    // seconds and gives 10:30 UTC, while 12:00-05:00 adds 18,000 and gives 17:00.
    seconds = timegm(&fields) - sign * (offsetHours * 3600 + offsetMinutes * 60);
  }
  const auto instant =
      std::chrono::system_clock::from_time_t(seconds) +
      std::chrono::duration_cast<Clock::Instant::duration>(std::chrono::nanoseconds(nanos));
  return {instant, {}};
}

}  // namespace pounce

#include "ui/number_text.h"

#include "engine/core/float_chars.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace number_text {

std::string general(float value) {
  // Plain digits over the range a cash amount or a count lives in; only the very large and the
  // very small take an exponent. The shortest form alone would write 100000 as "1e+05".
  const float magnitude = std::fabs(value);
  const bool plain = magnitude == 0.0f || (magnitude >= 1e-5f && magnitude < 1e15f);
  char buffer[64];
  auto [end, ec] = plain ? pounce::floatToFixedChars(buffer, buffer + sizeof buffer, value)
                         : pounce::floatToChars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string wholePart(float value) {
  // Out-of-range cash reads as the nearest 32-bit bound rather than an undefined cast.
  const float t = std::trunc(value);
  if (std::isnan(t)) return "0";
  if (t >= 2147483647.0f) return std::to_string(std::numeric_limits<int>::max());
  if (t <= -2147483648.0f) return std::to_string(std::numeric_limits<int>::min());
  return std::to_string(static_cast<int>(t));
}

}  // namespace number_text

#include "ui/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace number_text {

std::string general(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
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

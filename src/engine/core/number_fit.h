// Whether a number from outside (a scene file, a by-name argument) fits a C++ number type, and
// how to say what fits: converting one that does not is undefined behaviour.
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace pounce {

/// Integers: a whole number within the type's range. Floats: finite and within the type's range.
template <class N>
[[nodiscard]] bool numberFits(double v) noexcept {
  using Limits = std::numeric_limits<N>;
  if constexpr (std::is_integral_v<N>) {
    // 2^digits is one past the largest value and exact as a double, where max() may round up.
    return v == std::floor(v) && v >= static_cast<double>(Limits::min()) &&
           v < std::ldexp(1.0, Limits::digits);
  } else {
    return std::isfinite(v) && std::abs(v) <= static_cast<double>(Limits::max());
  }
}

/// What numberFits<N> accepts, for error messages: "a whole number from 0 to 255".
template <class N>
[[nodiscard]] std::string fittingNumber() {
  using Limits = std::numeric_limits<N>;
  if constexpr (std::is_integral_v<N>) {
    return fmt::format("a whole number from {} to {}", Limits::min(), Limits::max());
  } else if constexpr (std::is_same_v<N, double>) {
    return "a finite number";
  } else {
    return fmt::format("a finite number from {} to {}", Limits::lowest(), Limits::max());
  }
}

}  // namespace pounce

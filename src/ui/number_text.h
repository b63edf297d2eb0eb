// Number texts as the interface writes them.
#pragma once

#include <string>

namespace number_text {

/// A float in the general format: whole values without a decimal point ("3", "100000"), others
/// as few digits as read back the same ("37.5"); an exponent only below 1e-5 or from 1e15 up.
[[nodiscard]] std::string general(float value);
/// The integer part, the fraction dropped toward zero ("12" for 12.9, "-3" for -3.7).
[[nodiscard]] std::string wholePart(float value);

}  // namespace number_text

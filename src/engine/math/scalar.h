// Scalar helpers the game's formulas use: the floating remainder and stepping toward a value.
#pragma once

namespace pounce::math {

/// x − n·y with n = trunc(x / y): the remainder keeps the sign of the dividend `x`
/// (floatRemainder(-200, 360) is -200). A zero `y` gives NaN, as fmod does.
[[nodiscard]] float floatRemainder(float x, float y) noexcept;
/// `current` stepped toward `target` by at most `maxDelta` (never past it); a negative
/// `maxDelta` steps away.
[[nodiscard]] float moveTowards(float current, float target, float maxDelta) noexcept;
/// `value` clamped to 0..1.
[[nodiscard]] float clamp01(float value) noexcept;

}  // namespace pounce::math

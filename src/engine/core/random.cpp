/*
 * Steps a 64-bit state by multiply and add, scrambles the old state into 32 bits, and derives
 * integers, floats and disc points from that one stream, so an extra draw shifts all later
 * results.
 */
#include "engine/core/random.h"

#include <cmath>

namespace pounce {

void Random::reseed(std::uint64_t seed) noexcept {
  state_ = 0;
  // The increment must be odd for the state to run through all 2^64 values; seed 1 gives 3.
  inc_ = (seed << 1u) | 1u;
  (void)next();  // the generator's usual seeding: step, add the seed, step
  state_ += 0x853c49e6748fea9bULL ^ seed;
  (void)next();
}

std::uint32_t Random::next() noexcept {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::rangeInclusive(int lo, int hi) noexcept {
  if (hi <= lo) return lo;
  // Widened first, so the full int range gives 2^32 instead of overflowing.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t r = next();
  while (r >= limit) r = next();
  return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::value() noexcept {
  return static_cast<float>(next()) / 4294967295.0f;
}

float Random::rangeInclusive(float lo, float hi) noexcept {
  return lo + (hi - lo) * value();
}

glm::vec2 Random::insideUnitCircle() noexcept {
  for (;;) {
    const glm::vec2 p(rangeInclusive(-1.0f, 1.0f), rangeInclusive(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace pounce

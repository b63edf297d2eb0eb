// Random: the game's one seeded generator (PCG32), so a seeded run repeats exactly.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace pounce {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed) noexcept;

  /// Uniform integer in lo..hi, both included; lo when hi < lo.
  [[nodiscard]] int rangeInclusive(int lo, int hi) noexcept;
  /// Uniform float in lo..hi, both included.
  [[nodiscard]] float rangeInclusive(float lo, float hi) noexcept;
  /// Uniform float in 0..1, both included.
  [[nodiscard]] float value() noexcept;
  /// Uniform point inside the unit disc.
  [[nodiscard]] glm::vec2 insideUnitCircle() noexcept;
  [[nodiscard]] std::uint32_t next() noexcept;

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace pounce

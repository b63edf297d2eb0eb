// LinearCurve: a float-to-float curve made of straight pieces between keys sorted by x.
// Outside its keys it holds the first or last key's value (it clamps, it does not extrapolate).
#pragma once

#include <glm/vec2.hpp>

#include <vector>

namespace pounce::math {

class LinearCurve {
 public:
  /// The straight line through (x0, y0) and (x1, y1), held flat outside x0..x1.
  LinearCurve(float x0, float y0, float x1, float y1);
  /// A curve through these (x, y) keys, sorted here by x; no keys evaluates to 0.
  explicit LinearCurve(std::vector<glm::vec2> keys = {});

  /// The value at `x`: linear between the neighbouring keys, the end value outside them.
  [[nodiscard]] float evaluate(float x) const noexcept;
  [[nodiscard]] const std::vector<glm::vec2>& keys() const noexcept { return keys_; }

 private:
  std::vector<glm::vec2> keys_;
};

}  // namespace pounce::math

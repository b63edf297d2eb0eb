// PropertyTween<T>: a tween of one value behind a getter and a setter (float, vector or
// rotation). Private to the tween module: callers make them through the TweenSystem.
#pragma once

#include "engine/tween/tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>

namespace pounce::detail {

inline float blend(float a, float b, double e) {
  return a + (b - a) * static_cast<float>(e);
}
inline glm::vec3 blend(const glm::vec3& a, const glm::vec3& b, double e) {
  return a + (b - a) * static_cast<float>(e);
}
inline glm::quat blend(const glm::quat& a, const glm::quat& b, double e) {
  return glm::normalize(
      glm::slerp(a, b, static_cast<float>(e)));  // the short way; extrapolates past 0..1
}

inline float offset(float start, float by) {
  return start + by;
}
inline glm::vec3 offset(const glm::vec3& start, const glm::vec3& by) {
  return start + by;
}
inline glm::quat offset(const glm::quat& start, const glm::quat& by) {
  return glm::normalize(start * by);
}

template <class T>
class PropertyTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  PropertyTween(TweenSystem& system, Getter get, Setter set, const T& end, double seconds)
      : Tween(system),
        get_(std::move(get)),
        set_(std::move(set)),
        target_(end),
        duration_(std::max(0.0, seconds)) {}

  [[nodiscard]] double duration() const override { return duration_; }

 protected:
  void begin() override {
    start_ = get_();
    end_ = relative() ? offset(start_, target_) : target_;
  }
  void apply(double e) override {
    // The ends land exactly on the start and end values.
    set_(e <= 0.0 ? start_ : (e == 1.0 ? end_ : blend(start_, end_, e)));
  }
  void rewindTargets() override { set_(start_); }

 private:
  Getter get_;
  Setter set_;
  T target_;
  T start_{};
  T end_{};
  double duration_;
};

}  // namespace pounce::detail

/*
 * Turns a time fraction into an eased fraction by choosing the tweeny curve for the ease and
 * running it from 0 to 1. The ends are settled before any curve runs, so the curves see only times
 * strictly between 0 and 1.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

namespace pounce {
namespace {

// tweeny's curves written as fractions: start 0, end 1. Its sinusoidalIn computes
// -(1)·cos(t·π/2) + 1, which is 1 − cos(t·π/2) to the last bit, so it serves as sine-in as is.
template <class Curve>
float run(const Curve& curve, float t) {
  // The `template` keyword is required because `run` is a member template of a type that depends
  // on `Curve`.
  return curve.template run<float>(t, 0.0f, 1.0f);
}

}  // namespace

float evaluate(Ease ease, float t) noexcept {
  // Written as a negated test so that NaN, which fails every comparison, also gives 0 and reaches
  // no curve.
  if (!(t > 0.0f)) return 0.0f;
  // Returning 1 directly keeps a curve's rounding out of the final value.
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return run(E::linear, t);
    case Ease::InSine:
      return run(E::sinusoidalIn, t);
    case Ease::OutSine:
      return run(E::sinusoidalOut, t);
    case Ease::InOutSine:
      return run(E::sinusoidalInOut, t);
    // At t = 0.5 quad-in gives 0.5 · 0.5 = 0.25 and quad-out gives 0.75; quad-in-out at t = 0.25
    // gives 0.125.
    case Ease::InQuad:
      return run(E::quadraticIn, t);
    case Ease::OutQuad:
      return run(E::quadraticOut, t);
    case Ease::InOutQuad:
      return run(E::quadraticInOut, t);
    case Ease::InCubic:
      return run(E::cubicIn, t);
    case Ease::OutCubic:
      return run(E::cubicOut, t);
    case Ease::InOutCubic:
      return run(E::cubicInOut, t);
    case Ease::InQuart:
      return run(E::quarticIn, t);
    case Ease::OutQuart:
      return run(E::quarticOut, t);
    case Ease::InOutQuart:
      return run(E::quarticInOut, t);
    case Ease::InQuint:
      return run(E::quinticIn, t);
    case Ease::OutQuint:
      return run(E::quinticOut, t);
    case Ease::InOutQuint:
      return run(E::quinticInOut, t);
    case Ease::InExpo:
      return run(E::exponentialIn, t);
    case Ease::OutExpo:
      return run(E::exponentialOut, t);
    case Ease::InOutExpo:
      return run(E::exponentialInOut, t);
    case Ease::InCirc:
      return run(E::circularIn, t);
    case Ease::OutCirc:
      return run(E::circularOut, t);
    case Ease::InOutCirc:
      return run(E::circularInOut, t);
    case Ease::InElastic:
      return run(E::elasticIn, t);
    case Ease::OutElastic:
      return run(E::elasticOut, t);
    case Ease::InOutElastic:
      return run(E::elasticInOut, t);
    case Ease::InBack:
      return run(E::backIn, t);
    case Ease::OutBack:
      return run(E::backOut, t);
    case Ease::InOutBack:
      return run(E::backInOut, t);
    case Ease::InBounce:
      return run(E::bounceIn, t);
    case Ease::OutBounce:
      return run(E::bounceOut, t);
    case Ease::InOutBounce:
      return run(E::bounceInOut, t);
  }
  // Reached only by a value that is none of the enumerators; it is then eased linearly.
  return t;
}

}  // namespace pounce

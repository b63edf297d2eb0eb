// RopeDip: moves the rope toy's holder through its round: high, a shake that warns of the dip,
// the drop, a while down within the cat's reach, and back up. A leap made while the rope hangs
// high, before the shake, makes it wait a whole high spell again, so leaping without looking
// never meets the rope. All times are game seconds.
#pragma once

#include "engine/core/reflect.h"

class CatController;

class RopeDip : public pounce::Component {
  POUNCE_COMPONENT(RopeDip)
 public:
  pounce::Ref<CatController> cat;  ///< whose leaps are watched
  float highY = 1.0f;              ///< local height of the holder between dips (units)
  float lowY = 0.0f;               ///< local height while dipped
  float highSeconds = 3.0f;        ///< high and still before each warning shake
  float shakeSeconds = 0.9f;       ///< the warning shake, still high
  float dropSeconds = 0.3f;
  float downSeconds = 1.8f;
  float riseSeconds = 0.4f;
  float shakeWidth = 0.05f;  ///< side to side, units

  void start() override;
  void update() override;

  /// Local height and side offset at `t` seconds into a round.
  [[nodiscard]] glm::vec2 placeAt(double t) const;
  [[nodiscard]] double roundSeconds() const;

  static void reflect(pounce::Reflector<RopeDip>& r);

 private:
  double t_ = 0.0;
  glm::vec3 rest_{0.0f};
  bool leaping_ = false;
};

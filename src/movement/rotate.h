// Rotate: at every physics step, yaws its object a little with horizontal drags, pulls the yaw
// back to at most 20 degrees either way, and eases it back to straight ahead when the finger
// stops or lifts. Once the level has ended it only eases the object back to its rest orientation.
#pragma once

#include "engine/core/reflect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Rotate : public pounce::Component {
  POUNCE_COMPONENT(Rotate)

 public:
  static void reflect(pounce::Reflector<Rotate>& r);

  float PreviousX = 0.0f;        ///< pointer x at the previous step of the drag, pixels
  bool isAngleSetToZero = true;  ///< the yaw is to return to 0 (finger lifted or still)

  /// Degrees of yaw per pixel of drag.
  [[nodiscard]] float Sensitivity() const noexcept { return _sensitivity; }
  void setSensitivity(float value) noexcept { _sensitivity = value; }

  /// `angle` folded into the range above −360 and up to 180: the floating remainder by 360
  /// (sign of `angle`), less 360 when above 180. WrapAngle(350) is −10, WrapAngle(−200) is −200.
  [[nodiscard]] static float WrapAngle(float angle) noexcept;

  void start() override;
  void fixedUpdate() override;

 private:
  float _sensitivity = 0.12f;
  glm::vec2 _mouseReference{0.0f};
  glm::vec2 _mouseOffset{0.0f};
  glm::vec3 _rotation{0.0f};       // wanted turn per step (Euler degrees; only y is written)
  glm::vec3 _rotationFinal{0.0f};  // smoothed turn per step, applied to the object
  bool _isRotating = false;
};

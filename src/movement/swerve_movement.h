// SwerveMovement: shifts its object sideways by the drag of the SwerveInputSystem beside it,
// at most maxSwerveAmount per frame, keeping its local x inside minX..maxX.
#pragma once

#include "engine/core/reflect.h"
#include "movement/swerve_input_system.h"

class SwerveMovement : public pounce::Component {
  POUNCE_COMPONENT(SwerveMovement)

 public:
  static void reflect(pounce::Reflector<SwerveMovement>& r);

  float swerveSpeed = 0.5f;      ///< scene units per pixel of drag per second
  float maxSwerveAmount = 1.0f;  ///< largest sideways step in one frame, scene units
  float minX = 0.0f;             ///< allowed local x range, set in the scene
  float maxX = 0.0f;

  void awake() override;
  void update() override;

 private:
  pounce::Ref<SwerveInputSystem> _swerveInputSystem;
};

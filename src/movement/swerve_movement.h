// SwerveMovement: shifts its object sideways by the drag of the SwerveInputSystem beside it,
// keeping its local x inside minX..maxX. The distance depends on the pixels dragged, not on the
// frame rate: a pixel moves it swerveSpeed × 1/60 s at any rate, as one frame at 60 fps does.
#pragma once

#include "engine/core/reflect.h"
#include "movement/swerve_input_system.h"

class SwerveMovement : public pounce::Component {
  POUNCE_COMPONENT(SwerveMovement)

 public:
  static void reflect(pounce::Reflector<SwerveMovement>& r);

  /// The frame time each pixel of drag counts for (the rate the game was tuned at).
  static constexpr float ReferenceFrameSeconds = 1.0f / 60.0f;

  float swerveSpeed = 0.5f;      ///< scene units per pixel of drag per second
  float maxSwerveAmount = 1.0f;  ///< largest sideways step per 1/60 s, scene units
  float minX = 0.0f;             ///< allowed local x range, set in the scene
  float maxX = 0.0f;

  void awake() override;
  void update() override;

 private:
  pounce::Ref<SwerveInputSystem> _swerveInputSystem;
};

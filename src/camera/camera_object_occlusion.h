// CameraObjectOcclusion: keeps the cat in view. At every physics step it casts a ray from its
// node to the cat; a piece of scenery in the way is switched off (with its colliders) and its
// own material copy is made nearly transparent, so it shows that way if switched on again.
#pragma once

#include "engine/core/reflect.h"

class CameraObjectOcclusion : public pounce::Component {
  POUNCE_COMPONENT(CameraObjectOcclusion)
 public:
  /// Alpha given to a hidden piece's own material.
  static constexpr float HiddenAlpha = 0.1f;

  pounce::Ref<pounce::Node> player;   ///< the cat
  pounce::Ref<pounce::Node> prevHit;  ///< the piece hidden last; empty at start

  /// One line-of-sight test from this node to the cat (see the banner).
  void XRay();

  void fixedUpdate() override { XRay(); }

  static void reflect(pounce::Reflector<CameraObjectOcclusion>& r) {
    r.field("player", &CameraObjectOcclusion::player)
        .field("prevHit", &CameraObjectOcclusion::prevHit)
        .method("XRay", &CameraObjectOcclusion::XRay);
  }

 private:
  void hide(pounce::Node& piece);
};

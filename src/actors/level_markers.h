// Level markers: small components that tell the cat what an object means. They carry data set
// in the scene and no behaviour; the cat's trigger handling and the dog read them.
#pragma once

#include "engine/core/reflect.h"
#include "engine/render/camera.h"

/// The base of the two zone markers; never looked up by its own type.
class Zone : public pounce::Component {
  POUNCE_COMPONENT(Zone)
 public:
  static void reflect(pounce::Reflector<Zone>& /*r*/) {}
};

/// A place the cat jumps from, to `jumpPos`: by itself after a second when `onTouchJump`.
class JumpZone : public Zone {
  POUNCE_COMPONENT(JumpZone)
 public:
  bool onTouchJump = false;
  pounce::Ref<pounce::Node> jumpPos;
  static void reflect(pounce::Reflector<JumpZone>& r) {
    r.field("onTouchJump", &JumpZone::onTouchJump).field("jumpPos", &JumpZone::jumpPos);
  }
};

/// The end of the dog chase: the cat walks to `endpos`, then `door` closes behind it.
class EndZone : public Zone {
  POUNCE_COMPONENT(EndZone)
 public:
  pounce::Ref<pounce::Node> endpos;
  pounce::Ref<pounce::Node> door;  ///< its animation component starts disabled
  static void reflect(pounce::Reflector<EndZone>& r) {
    r.field("endpos", &EndZone::endpos).field("door", &EndZone::door);
  }
};

/// On an object tagged "endTrigger": where the cat walks before the level is won.
class EndTrigger : public pounce::Component {
  POUNCE_COMPONENT(EndTrigger)
 public:
  pounce::Ref<pounce::Node> endzone;
  static void reflect(pounce::Reflector<EndTrigger>& r) {
    r.field("endzone", &EndTrigger::endzone);
  }
};

/// Entering it starts the dog chase.
class DogZone : public pounce::Component {
  POUNCE_COMPONENT(DogZone)
 public:
  static void reflect(pounce::Reflector<DogZone>& /*r*/) {}
};

/// Entering it switches the cat to tap control for the rest of the level.
class AttackZone : public pounce::Component {
  POUNCE_COMPONENT(AttackZone)
 public:
  static void reflect(pounce::Reflector<AttackZone>& /*r*/) {}
};

class Bed : public pounce::Component {
  POUNCE_COMPONENT(Bed)
 public:
  pounce::Ref<pounce::Camera> bedCamera;  ///< may stay empty; nothing reads it
  static void reflect(pounce::Reflector<Bed>& r) { r.field("bedCamera", &Bed::bedCamera); }
};

/// On an object tagged "Breakable": counted once, the first time the cat enters it.
class Breakable : public pounce::Component {
  POUNCE_COMPONENT(Breakable)
 public:
  bool isBroke = false;
  static void reflect(pounce::Reflector<Breakable>& r) { r.field("isBroke", &Breakable::isBroke); }
};

class Jumpable : public pounce::Component {
  POUNCE_COMPONENT(Jumpable)
 public:
  static void reflect(pounce::Reflector<Jumpable>& /*r*/) {}
};

// Level: the record on a level's root node. Set in the scene, only read at run time.
#pragma once

#include "engine/core/reflect.h"

#include <string>

class Level : public pounce::Component {
  POUNCE_COMPONENT(Level)
 public:
  int levelNum = 0;           ///< the level's own number; behaviour of one level keys on it
  bool useJoystick = false;   ///< the cat starts with joystick steering
  bool useJoystick2 = false;  ///< joystick steering in its second mode
  bool useTap = false;        ///< the cat starts with tap control
  std::string levelAim;       ///< the aim shown in the in-play label

  static void reflect(pounce::Reflector<Level>& r) {
    r.field("levelNum", &Level::levelNum)
        .field("useJoystick", &Level::useJoystick)
        .field("useJoystick2", &Level::useJoystick2)
        .field("useTap", &Level::useTap)
        .field("levelAim", &Level::levelAim);
  }
};

// Tweens: changes of node positions, rotations and scales (or any value behind a getter and a
// setter) over game time, with delays, loops, eases and completion callbacks; sequences of them;
// and tween components placed in the scene, played by identifier. Each has its own header; this
// one includes them all.
#pragma once

#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_system.h"

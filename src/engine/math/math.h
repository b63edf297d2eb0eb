// Maths over GLM as the game uses it: Euler degrees, stepping toward points, values and
// rotations, looking along a direction, interpolations, linear curves and the floating remainder.
#pragma once

#include "engine/math/curve.h"
#include "engine/math/euler.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"

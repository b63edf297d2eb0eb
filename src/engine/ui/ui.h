// UI: the screen-space interface. A Canvas on a root node scales a reference layout to the
// screen; RectTransforms place nodes by anchors, pivot, position and size; Image, Text and
// Slider draw; Button, Toggle and Joystick take the pointer. Buttons and toggles run by-name
// calls wired in the scene (UiCall). The UiSystem lays everything out each frame, routes the
// primary pointer, offers press(path) to scripts, and draws through the renderer's painter.
// Layout, routing and wiring need no window or GL; text rendering needs SDL2_ttf only.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_raster.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"

namespace pounce {

class ComponentRegistry;

/// Registers Canvas, RectTransform, Image, Text, Slider, Button, Toggle and Joystick.
void addUiComponents(ComponentRegistry& registry);

}  // namespace pounce

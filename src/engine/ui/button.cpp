/*
 * Checks its wired calls on waking and, when pressed, emits a click event with the node's path
 * before running those calls.
 */
#include "engine/ui/button.h"

#include "engine/core/node.h"
#include "engine/core/services.h"

namespace pounce {

void Button::reflect(Reflector<Button>& r) {
  r.inherit<Selectable>().field("onClick", &Button::onClick);
}

void Button::awake() {
  checkUiCalls(node(), "Button onClick", onClick, "");
}

void Button::press() {
  services().events.emit({{"type", "ui"}, {"action", "click"}, {"node", node().path()}});
  runUiCalls(node().path(), "Button onClick", onClick);
}

}  // namespace pounce

/*
 * Keeps a toggle's flag, its two graphics and its wired calls in step. A changed value reaches the
 * field and the graphics first, then the event stream, then the calls.
 */
#include "engine/ui/toggle.h"

#include "engine/core/node.h"
#include "engine/core/services.h"

namespace pounce {

void Toggle::reflect(Reflector<Toggle>& r) {
  r.inherit<Selectable>()
      .field("isOn", &Toggle::isOn)
      .field("graphic", &Toggle::graphic)
      .field("offGraphic", &Toggle::offGraphic)
      .field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::awake() {
  checkUiCalls(node(), "Toggle onValueChanged", onValueChanged, "bool");
  showGraphics();
}

void Toggle::showGraphics() {
  if (Node* g = graphic.get()) {
    g->setActive(isOn);
  }
  if (Node* g = offGraphic.get()) {
    g->setActive(!isOn);
  }
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn = on;
  showGraphics();
}

void Toggle::setIsOn(bool on) {
  // Setting the value it already has does nothing, so two toggles wired to each other settle.
  if (on == isOn) {
    return;
  }
  setIsOnWithoutNotify(on);
  services().events.emit(
      {{"type", "ui"}, {"action", "toggle"}, {"node", node().path()}, {"isOn", on}});
  // Last on purpose: a call may destroy this toggle, and no member is read afterwards.
  runUiCalls(node().path(), "Toggle onValueChanged", onValueChanged, Value{on});
}

}  // namespace pounce

// Toggle: an on/off switch. A click flips isOn and runs the wired calls with the new value.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"

#include <vector>

namespace pounce {

class Toggle : public Selectable {
  POUNCE_COMPONENT(Toggle)

 public:
  static void reflect(Reflector<Toggle>& r);

  bool isOn = true;
  Ref<Node> graphic;     ///< shown while on (a check mark, a lit icon); optional
  Ref<Node> offGraphic;  ///< shown while off; optional
  std::vector<UiValueCall>
      onValueChanged;  ///< called with isOn unless a call sets its own argument

  /// Sets the value; when it changes, updates the graphics and runs onValueChanged.
  void setIsOn(bool on);
  /// Sets the value and the graphics without running any call (to show a stored setting).
  void setIsOnWithoutNotify(bool on);

  [[nodiscard]] bool acceptsPress() const noexcept override { return true; }
  void press() override { setIsOn(!isOn); }
  void awake() override;

 private:
  void showGraphics();
};

}  // namespace pounce

// Button: a control that runs its wired by-name calls, in order, when clicked.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"

#include <vector>

namespace pounce {

class Button : public Selectable {
  POUNCE_COMPONENT(Button)

 public:
  static void reflect(Reflector<Button>& r);

  std::vector<UiCall>
      onClick;  ///< run in order on each click; a failing call is logged and skipped

  [[nodiscard]] bool acceptsPress() const noexcept override { return true; }
  /// Runs the calls, even when not interactable (the UiSystem checks that before calling).
  void press() override;
  /// Checks wiring made in code; scene wiring is checked when the scene loads.
  void awake() override;
};

}  // namespace pounce

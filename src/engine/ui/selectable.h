// Selectable: the part every pointer-driven control shares (Button, Toggle, Joystick).
// The UiSystem hands the primary pointer to the top-most control under it when it goes down,
// keeps sending it drags while held, and tells it on release whether the pointer ended over it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

#include <glm/vec2.hpp>

namespace pounce {

class Selectable : public Component {
 public:
  static constexpr std::string_view TypeName = "Selectable";
  static void reflect(Reflector<Selectable>& r) {
    r.field("interactable", &Selectable::interactable);
  }

  bool interactable = true;  ///< off: the control ignores the pointer and presses (it still blocks)

  /// Interactable, enabled and shown.
  [[nodiscard]] bool isInteractable() const noexcept {
    return interactable && isActiveAndEnabled();
  }
  /// Held by the pointer, which is over it now: drawn pressed.
  [[nodiscard]] bool isPressed() const noexcept { return held_ && over_; }

  /// Whether `UiSystem::press` may click this control (buttons and toggles).
  [[nodiscard]] virtual bool acceptsPress() const noexcept { return false; }
  /// A click: the pointer went up over the control it went down on, or a scripted press.
  virtual void press() {}

  // Pointer hooks, called by the UiSystem in screen pixels.
  virtual void pointerDown(glm::vec2 /*screen*/) {}
  virtual void pointerDrag(glm::vec2 /*screen*/) {}
  /// `over`: the pointer went up over this control (a release elsewhere is no click).
  virtual void pointerUp(glm::vec2 /*screen*/, bool over) {
    if (over) {
      press();
    }
  }
  /// The pointer was taken away (the control was hidden, switched off or destroyed).
  virtual void pointerCancel() {}

  void onDisable() override { held_ = over_ = false; }

 private:
  friend class UiSystem;
  bool held_ = false;
  bool over_ = false;
};

}  // namespace pounce

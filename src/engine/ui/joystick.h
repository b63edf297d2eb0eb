// Joystick: the on-screen stick. A drag that starts inside the joystick's rectangle moves the
// handle within the background's circle and gives two axes, horizontal() and vertical(), each in
// -1..1 (the pair is kept inside the unit circle). On release the axes go to 0 and the handle
// back to the centre.
//
// Keyboard and gamepad: while no drag holds the joystick, the axes are services().input.stick()
// (each clamped to -1..1), and the handle shows them. A drag wins over the stick while it lasts.
// A joystick that is switched off (component disabled) or hidden reads 0 on both axes.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

#include <glm/vec2.hpp>

namespace pounce {

class Joystick : public Selectable {
  POUNCE_COMPONENT(Joystick)

 public:
  static void reflect(Reflector<Joystick>& r);

  Ref<RectTransform> background;  ///< the ring; its half width is the reach (own rect if unset)
  Ref<RectTransform> handle;      ///< the knob that follows the drag; optional
  float handleRange = 1.0f;       ///< how far the knob travels, in ring radii
  float deadZone = 0.0f;          ///< drags shorter than this fraction of the reach read 0
  bool floating = false;          ///< the ring jumps to where the drag starts, and back after

  [[nodiscard]] float horizontal() const;
  [[nodiscard]] float vertical() const;
  /// (horizontal(), vertical()).
  [[nodiscard]] glm::vec2 direction() const;
  /// A drag holds the joystick now.
  [[nodiscard]] bool dragging() const noexcept { return dragging_; }

  void pointerDown(glm::vec2 screen) override;
  void pointerDrag(glm::vec2 screen) override;
  void pointerUp(glm::vec2 screen, bool over) override;
  void pointerCancel() override { release(); }
  void update() override;
  void onDisable() override;

 private:
  struct Reach {
    glm::vec2 centre;
    float radius;
  };
  [[nodiscard]] Reach reach() const;
  void placeHandle(glm::vec2 axes);
  void release();

  bool dragging_ = false;
  glm::vec2 drag_{0.0f};
  glm::vec3 ringHome_{0.0f};  // the ring's local position before a floating drag moved it
};

}  // namespace pounce

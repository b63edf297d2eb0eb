// UiSystem: runs the screen-space interface for the frame loop and is the scene's service for
// it (services.find<UiSystem>()).
//
// Each frame, in beginFrame (add it to the FrameLoop after the system that fills
// services.input), it fits every canvas to the Screen service (the default Screen when none is
// provided), lays the canvases out, and routes the primary pointer:
// - on a press, the top-most raycast target under the pointer decides (draw order is hierarchy
//   order, later siblings on top; higher Canvas::sortingOrder on top of lower). Its nearest
//   Selectable (itself or an ancestor) gets the pointer if that control is interactable;
//   otherwise the press is swallowed. Images are targets unless raycastTarget is off; texts only
//   when it is on; every Selectable's own rectangle is one.
// - while held, the control that got the press receives drags; on release it learns whether
//   the pointer is still over it. A button clicks only then.
// The game's Input is left as it is: a press on a button is still a press for game code. Code
// that must not react to presses on the interface asks pointerOverUi().
//
// Drawing: when an Overlays service is present (a renderer), the UiSystem adds one overlay step
// that lays out again (tweens may have moved nodes) and draws every canvas on top of the frame.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/render/painter2d.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

class Node;
class Services;
class UiPainter;

class UiSystem : public System {
 public:
  /// Provides itself as a service of `services`. Like every system it must outlive the frame
  /// loop (and so the services) it serves; the renderer's Overlays, when there is one, must
  /// outlive it.
  explicit UiSystem(Services& services);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void beginFrame(Scene& scene) override;
  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;

  /// Fits every canvas to the screen and lays it out now.
  void layout();
  /// The screen the interface is fitted to: the Screen service, or the default one.
  [[nodiscard]] const Screen& screen() const;

  /// Clicks the Button (or flips the Toggle) on the node at `path`, as a scripted press.
  /// Returns an empty text when it clicked, else why not ("ui: [path] is hidden"): no such node,
  /// no button there, the node hidden, the control switched off or not interactable. Nothing
  /// is logged here; the caller says what happens next.
  std::string press(Scene& scene, std::string_view path);
  /// The top-most raycast target under a screen point, or nullptr.
  [[nodiscard]] Node* hitTest(glm::vec2 screen) const;
  /// The pointer is over a raycast target of the interface, as of the last frame in which the
  /// pointer moved, went down, was held or went up.
  [[nodiscard]] bool pointerOverUi() const noexcept { return overUi_; }
  /// Where a node of the interface appears: the centre of its rectangle in screen pixels;
  /// nullopt for nodes without a RectTransform.
  [[nodiscard]] static std::optional<glm::vec2> screenPointOf(const Node& node);

  /// Draws every active canvas, lowest sortingOrder first (what the overlay step does).
  void draw(Painter2D& painter);

  // Canvases register themselves while enabled.
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  [[nodiscard]] std::vector<Canvas*> canvasesInOrder() const;
  void routePointer();
  void attachOverlay();

  Services& services_;
  Screen defaultScreen_;
  std::vector<Ref<Canvas>> canvases_;
  Ref<Selectable> captured_;
  bool overUi_ = false;
  bool hitTested_ = false;
  glm::vec2 lastHitPoint_{0.0f};
  Overlays* overlays_ = nullptr;
  int overlayId_ = 0;
  std::unique_ptr<UiPainter> painter_;
};

}  // namespace pounce

/*
 * Looks up the main camera on each entry by the cat and asks the controller above it to focus on
 * bed.
 */
#include "actors/door.h"

#include "camera/complete_camera_controller.h"
#include "cat/cat_controller.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

namespace {
const pounce::ComponentRegistration<Door> doorRegistration;
}  // namespace

void Door::onTriggerEnter(pounce::Collider& other) {
  // The search through parents lets a collider on a child node of the cat count as the cat.
  if (!other.node().getComponentInParent<CatController>()) return;
  pounce::log::debug("other " + other.node().name());
  const pounce::Camera* camera = pounce::Camera::main(scene());
  if (!camera || !bed) return;
  if (auto* follow = camera->node().getComponentInParent<CompleteCameraController>()) {
    follow->FocusOn(*bed);
  }
}

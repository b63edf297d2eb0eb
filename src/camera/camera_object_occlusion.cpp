/*
 * Looks along the line from this node to the target and acts on what the ray reports. A clear
 * line, or one that ends on the target itself, changes nothing; another node in between is
 * remembered in prevHit and passed to hide, which switches it off and fades its material.
 */
#include "camera/camera_object_occlusion.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"

#include <glm/geometric.hpp>

namespace {
const pounce::ComponentRegistration<CameraObjectOcclusion> cameraObjectOcclusionRegistration;
}  // namespace

void CameraObjectOcclusion::XRay() {
  const auto* world = services().find<pounce::PhysicsWorld>();
  if (!world || !player) {
    return;
  }
  const glm::vec3 from = node().position();
  const glm::vec3 to = player->position();
  const float d = glm::distance(from, to);
  // The length limit keeps scenery beyond the target from counting.
  const auto hit = world->raycast(from, to - from, d);
  if (!hit) {
    return;
  }
  pounce::Node* piece = hit->owner();
  if (piece == player.get()) {
    return;
  }
  if (hit->distance < d) {
    prevHit = piece;
    hide(*piece);
  } else if (prevHit) {
    prevHit->setActive(true);
  }
}

void CameraObjectOcclusion::hide(pounce::Node& piece) {
  // A piece without a renderer is only remembered.
  auto* renderer = piece.getComponent<pounce::MeshRenderer>();
  if (!renderer) {
    return;
  }
  // The renderer's own copy, so other objects sharing the material keep their colour.
  pounce::Material& material = renderer->material();
  glm::vec4 colour = material.color();
  piece.setActive(false);
  // Only alpha is replaced, so the piece keeps its tint.
  colour.a = HiddenAlpha;
  material.setColor(pounce::Material::MainColor, colour);
}

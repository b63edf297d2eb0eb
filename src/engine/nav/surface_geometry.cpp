// Gathering a surface's colliders into bake triangles, with the shapes' sizes read as the physics
// world reads them (lossy scale; a sphere takes the largest axis, a capsule's radius the larger
// of x and z).
#include "engine/core/node.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/primitive_colliders.h"

#include <algorithm>
#include <unordered_set>

namespace pounce {
namespace {

constexpr float kSmallest = 0.001f;  // the physics world's smallest size

bool isStaticSolid(const Collider& c) {
  return c.enabled() && !c.isTrigger && !c.attachedRigidbody();
}

void addCollider(NavGeometry& g, const Collider& c) {
  const Node& n = c.node();
  const glm::vec3 scale = glm::abs(n.lossyScale());
  const glm::quat rotation = n.rotation();
  const glm::vec3 center = n.position() + rotation * (scale * c.center);
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    g.addBox(center, rotation, glm::max(glm::abs(box->size) * scale, kSmallest) * 0.5f);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    const float largest = std::max({scale.x, scale.y, scale.z});
    g.addCapsule(center, rotation, std::max(sphere->radius * largest, kSmallest), 0.0f);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const float radius = std::max(capsule->radius * std::max(scale.x, scale.z), kSmallest);
    const float height = std::max(capsule->height * scale.y, 2.0f * radius);
    g.addCapsule(center, rotation, radius, height * 0.5f - radius);
  }
}

void gather(NavGeometry& g, const Node& node, bool root, std::unordered_set<const Node*>& visited) {
  if (!visited.insert(&node).second) return;
  if (!root && !node.activeSelf()) return;
  if (node.getComponent<NavMeshAgent>()) return;  // walkers are not furniture
  for (const auto& c : node.components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (collider && c->alive() && isStaticSolid(*collider)) addCollider(g, *collider);
  }
  for (const auto& child : node.children()) gather(g, *child, false, visited);
}

}  // namespace

NavGeometry NavGeometry::ofSurface(const NavMeshSurface& surface) {
  NavGeometry g;
  std::unordered_set<const Node*> visited;
  gather(g, surface.node(), true, visited);
  for (const Ref<Node>& shared : surface.sharedGeometry) {
    if (shared) gather(g, *shared, true, visited);
  }
  return g;
}

}  // namespace pounce

// Ray queries: what a ray cast reports and which colliders a query reaches (the Ray itself
// is engine/math/ray.h, shared with the camera).
//
// The default query reaches every solid collider (box, sphere, capsule, character controller)
// of an active node whose collider is enabled. Trigger volumes are left out unless asked for
// with QueryTriggers::Include. Disabled colliders and colliders on inactive nodes are never
// hit: they are not in the physics world at all.
#pragma once

#include "engine/math/ray.h"

#include <glm/vec3.hpp>

#include <limits>

namespace pounce {

class Collider;
class Node;

/// Whether a query also reports trigger volumes.
enum class QueryTriggers { Ignore, Include };

/// Any length beyond this is read as this (1 km): long enough for a house, short enough
/// for single-precision hit points.
inline constexpr float kMaxRayDistance = 1000.0f;
/// "No limit" for ray casts; clamped to kMaxRayDistance.
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

/// The nearest hit of a ray cast. The pointers stay valid until the objects are destroyed;
/// hold Ref<> to keep them across frames.
struct RaycastHit {
  Collider* collider = nullptr;   ///< the collider hit
  Node* node = nullptr;           ///< the collider's node
  Node* rigidbodyNode = nullptr;  ///< the node of the rigid body it belongs to, or nullptr
  glm::vec3 point{0.0f};          ///< world hit point
  glm::vec3 normal{0.0f};         ///< unit surface normal at the hit, facing the ray's origin
  float distance = 0.0f;          ///< from the ray's origin to `point`, world units

  /// The object hit: the rigid body's node when the collider has one, else the collider's node.
  [[nodiscard]] Node* owner() const noexcept { return rigidbodyNode ? rigidbodyNode : node; }
};

}  // namespace pounce

// Internal to the physics module: the collide-and-slide walk of a character controller,
// written against two queries (a sweep of its capsule, a probe ray) so that the geometry
// stays apart from Bullet.
//
// A move splits into its horizontal part and its vertical part, done in that order.
// - Horizontal: sweep, stop `contactOffset` short of the hit, slide the rest along the
//   surface (at most four times). Walls and slopes steeper than the limit are slid along as
//   if they were vertical, so they are never climbed. If a wall stopped it, the same move is
//   tried from `stepOffset` higher and dropped back down; that try is kept when it got
//   further and lands on walkable ground at most `stepOffset` above its old footing (a
//   probe ray reads the ground's own normal and height, so the rounded edge of a ledge does
//   not count as a slope).
// - Vertical: walkable ground or a ceiling stops it; steeper surfaces are slid down.
#pragma once

#include "engine/physics/character_controller.h"

#include <glm/vec3.hpp>

#include <functional>
#include <optional>

namespace pounce::physics_detail {

struct SweepHit {
  float fraction = 1.0f;   ///< 0..1 along the swept segment
  glm::vec3 normal{0.0f};  ///< unit, away from the surface hit
  glm::vec3 point{0.0f};
};

/// The capsule's first hit moving its centre from `from` to `to`, or none. A surface it
/// touches at `from` and does not move into is none.
using SweepFn = std::function<std::optional<SweepHit>(const glm::vec3& from, const glm::vec3& to)>;
struct ProbeHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  ///< unit
};
/// The first solid surface on the segment, or none.
using ProbeFn = std::function<std::optional<ProbeHit>(const glm::vec3& from, const glm::vec3& to)>;

struct MotionSettings {
  float stepOffset = 0.3f;
  float minGroundNormalY = 0.7071f;  ///< cosine of the slope limit
  float contactOffset = 0.001f;      ///< gap left before a hit
  float footOffset = 1.0f;           ///< from the capsule's centre down to its lowest point
};

struct MotionResult {
  glm::vec3 end{0.0f};
  CollisionFlags flags = CollisionFlags::None;
};

/// Walks a capsule centred at `start` by `displacement`.
[[nodiscard]] MotionResult moveCapsule(const glm::vec3& start, const glm::vec3& displacement,
                                       const MotionSettings& settings, const SweepFn& sweep,
                                       const ProbeFn& probe);

}  // namespace pounce::physics_detail

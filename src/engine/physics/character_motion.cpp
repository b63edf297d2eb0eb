#include "engine/physics/character_motion.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace pounce::physics_detail {

namespace {

constexpr int kMaxSlides = 4;
constexpr float kMinMove = 1e-5f;

enum class Mode {
  Walk,      // horizontal: walkable surfaces are climbed, steeper ones are walls
  Lifted,    // horizontal after a step up: everything but a ceiling is a wall
  Vertical,  // ground and ceilings stop it, steep surfaces are slid down
};

float horizontalLength(const glm::vec3& v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

struct Walker {
  const MotionSettings& settings;
  const SweepFn& sweep;
  const ProbeFn& probe;

  struct Cast {
    glm::vec3 end;
    std::optional<SweepHit> hit;
  };
  struct Slide {
    glm::vec3 end;
    CollisionFlags flags = CollisionFlags::None;
    bool walled = false;  // a wall stopped part of it
  };

  [[nodiscard]] CollisionFlags classify(const glm::vec3& n) const {
    if (n.y >= settings.minGroundNormalY) return CollisionFlags::Below;
    if (n.y <= -settings.minGroundNormalY) return CollisionFlags::Above;
    return CollisionFlags::Sides;
  }

  // One sweep, stopping contactOffset short of what it hits (measured along the normal).
  [[nodiscard]] Cast cast(const glm::vec3& from, const glm::vec3& delta) const {
    const float len = glm::length(delta);
    std::optional<SweepHit> hit = sweep(from, from + delta);
    if (!hit) return {from + delta, std::nullopt};
    const glm::vec3 dir = delta / len;
    if (glm::dot(hit->normal, dir) > 0.0f) hit->normal = -hit->normal;
    const float into = -glm::dot(dir, hit->normal);
    const float travel = hit->fraction * len;
    const float safe =
        into > 1e-4f ? std::max(0.0f, travel - settings.contactOffset / into) : travel;
    return {from + dir * safe, hit};
  }

  [[nodiscard]] Slide slide(const glm::vec3& start, const glm::vec3& delta, Mode mode) const {
    Slide out{start};
    glm::vec3 rest = delta;
    glm::vec3 previous(0.0f);
    bool hasPrevious = false;
    for (int i = 0; i < kMaxSlides && glm::length(rest) > kMinMove; ++i) {
      const Cast c = cast(out.end, rest);
      rest -= c.end - out.end;
      out.end = c.end;
      if (!c.hit) break;
      CollisionFlags f = classify(c.hit->normal);
      if (mode == Mode::Lifted && f == CollisionFlags::Below) f = CollisionFlags::Sides;
      out.flags = out.flags | f;
      if (f == CollisionFlags::Sides) out.walled = true;
      if (mode == Mode::Vertical && f != CollisionFlags::Sides) break;
      glm::vec3 plane = c.hit->normal;
      if (mode != Mode::Vertical && f == CollisionFlags::Sides) {
        // Walls count as upright, so sliding along them never lifts the capsule.
        plane.y = 0.0f;
        const float l = glm::length(plane);
        plane = l > 1e-4f ? plane / l : c.hit->normal;
      }
      rest -= plane * glm::dot(rest, plane);
      if (hasPrevious && glm::dot(rest, previous) < 0.0f) {
        // Caught between two surfaces: only along their crease.
        const glm::vec3 crease = glm::cross(previous, plane);
        const float l = glm::length(crease);
        rest = l > 1e-4f ? (crease / l) * glm::dot(rest, crease / l) : glm::vec3(0.0f);
      }
      previous = plane;
      hasPrevious = true;
    }
    return out;
  }

  // The height of the ground the capsule landed on, when it is walkable: by the contact
  // normal, or, at a rounded edge, by the surface just beyond the contact.
  [[nodiscard]] std::optional<float> walkableGround(const SweepHit& hit) const {
    if (hit.normal.y >= settings.minGroundNormalY) return hit.point.y;
    if (hit.normal.y <= 0.0f) return std::nullopt;
    glm::vec3 beyond(-hit.normal.x, 0.0f, -hit.normal.z);
    const float l = glm::length(beyond);
    if (l < 1e-4f) return std::nullopt;
    const glm::vec3 from = hit.point + beyond * (0.01f / l) + glm::vec3(0.0f, 0.05f, 0.0f);
    const std::optional<ProbeHit> ground = probe(from, from - glm::vec3(0.0f, 0.1f, 0.0f));
    if (!ground || ground->normal.y < settings.minGroundNormalY) return std::nullopt;
    return ground->point.y;
  }

  // The same horizontal move from stepOffset higher, dropped back onto what is below.
  [[nodiscard]] std::optional<Slide> step(const glm::vec3& start, const glm::vec3& h,
                                          const Slide& flat) const {
    const Cast up = cast(start, {0.0f, settings.stepOffset, 0.0f});
    const float rise = up.end.y - start.y;
    if (rise <= kMinMove) return std::nullopt;
    const Slide across = slide(up.end, h, Mode::Lifted);
    const Cast down = cast(across.end, {0.0f, -(rise + 2.0f * settings.contactOffset), 0.0f});
    if (!down.hit) return std::nullopt;
    const std::optional<float> ground = walkableGround(*down.hit);
    const float footing = start.y - settings.footOffset;
    if (!ground || *ground - footing > settings.stepOffset + 2.0f * settings.contactOffset)
      return std::nullopt;
    if (horizontalLength(down.end - start) <= horizontalLength(flat.end - start) + kMinMove)
      return std::nullopt;
    return Slide{down.end, across.flags | CollisionFlags::Below, across.walled};
  }
};

}  // namespace

MotionResult moveCapsule(const glm::vec3& start, const glm::vec3& displacement,
                         const MotionSettings& settings, const SweepFn& sweep,
                         const ProbeFn& probe) {
  const Walker walker{settings, sweep, probe};
  MotionResult result{start};
  const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
  if (glm::length(horizontal) > kMinMove) {
    Walker::Slide flat = walker.slide(start, horizontal, Mode::Walk);
    if (flat.walled && settings.stepOffset > 0.0f) {
      if (auto stepped = walker.step(start, horizontal, flat)) flat = *stepped;
    }
    result.end = flat.end;
    result.flags = flat.flags;
  }
  if (std::abs(displacement.y) > kMinMove) {
    const Walker::Slide v = walker.slide(result.end, {0.0f, displacement.y, 0.0f}, Mode::Vertical);
    result.end = v.end;
    result.flags = result.flags | v.flags;
  }
  if (!any(result.flags, CollisionFlags::Below)) {
    // Resting on walkable ground within the skin is touching it, whatever the move was.
    const Walker::Cast below =
        walker.cast(result.end, {0.0f, -3.0f * settings.contactOffset, 0.0f});
    if (below.hit && walker.walkableGround(*below.hit)) {
      result.flags = result.flags | CollisionFlags::Below;
    }
  }
  return result;
}

}  // namespace pounce::physics_detail

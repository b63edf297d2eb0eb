/*
 * Walks a node by keeping a second position for it, a point on the mesh, and placing the node from
 * that point plus a stored height. A destination is accepted only after the mesh, the node's own
 * point and the goal's point have all been found, in that order. From then on each update checks
 * that the node is still where it was put, plans afresh and takes one step. The path flag gates
 * all of this, so a stop or an arrival only zeroes the velocity and leaves the goal in place.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_surface.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace pounce {
namespace {

constexpr float kMovedAway = 1e-3f;  // moved by someone else: find it on the mesh again

std::string point(const glm::vec3& p) {
  return fmt::format("({:.3f}, {:.3f}, {:.3f})", p.x, p.y, p.z);
}

glm::vec3 flat(glm::vec3 v) {
  v.y = 0.0f;
  return v;
}

}  // namespace

// The first mesh found is kept, so giving the surface another mesh later does not reach this
// agent. A failed search is repeated on the next call, but its warning is logged once.
bool NavMeshAgent::findMesh() {
  if (mesh_) return true;
  const auto* surface = node().getComponentInParent<NavMeshSurface>();
  if (surface && surface->mesh()) {
    mesh_ = surface->mesh();
    // The small slack keeps float rounding from raising the warning: against a baked 0.1, a radius
    // of 0.10005 stays quiet and 0.11 warns.
    if (radius > mesh_->settings().agentRadius + 1e-4f)
      log::warning(fmt::format(
          "nav: [{}] radius {} is wider than the {} its mesh was baked for; it may brush "
          "furniture and walks on",
          node().path(), radius, mesh_->settings().agentRadius));
    return true;
  }
  if (!warnedNoMesh_) {
    warnedNoMesh_ = true;
    log::warning(
        fmt::format("nav: [{}] has no baked navigation mesh (none on a NavMeshSurface "
                    "above it); it stays where it is",
                    node().path()));
  }
  return false;
}

bool NavMeshAgent::locate() {
  const NavBakeSettings& baked = mesh_->settings();
  // The search widens with the largest of the three sizes: radius 0.1, baked radius 0.1 and cell
  // 0.05 give 0.4 across, while a baked height of 0.2 is raised to 0.5 up.
  const float across = std::max({radius, baked.agentRadius, baked.cellSize}) * 4.0f;
  const float up = std::max(baked.agentHeight, 0.5f);
  at_ = mesh_->nearest(node().position(), {across, up, across});
  lift_ = node().position().y - at_.position.y;
  return static_cast<bool>(at_);
}

bool NavMeshAgent::setDestination(const glm::vec3& target) {
  if (!findMesh()) return false;
  if (!locate()) {
    log::warning(fmt::format("nav: [{}] stands off its navigation mesh at {}; it stays where it is",
                             node().path(), point(node().position())));
    return false;
  }
  const NavPoint goal = mesh_->nearest(target, {1.0f, 2.0f, 1.0f});
  if (!goal) {
    log::warning(
        fmt::format("nav: [{}] destination {} is off its navigation mesh; it keeps its "
                    "last destination",
                    node().path(), point(target)));
    return false;
  }
  // Nothing of the old goal is touched before this point, so a refused destination leaves an
  // earlier walk running.
  goal_ = goal;
  hasPath_ = true;
  replan();
  return true;
}

// goal_ is not cleared, so destination() still gives the last goal afterwards.
void NavMeshAgent::resetPath() {
  hasPath_ = false;
  corners_.clear();
  velocity_ = glm::vec3(0.0f);
}

float NavMeshAgent::remainingDistance() const noexcept {
  if (!hasPath_) return 0.0f;
  float total = 0.0f;
  // From (0, 0, 0) with corners (3, 0, 0) and (3, 0, 4) the sum is 3 + 4 = 7. Height differences
  // count, since the lengths are not flattened.
  glm::vec3 from = at_.position;
  for (const glm::vec3& c : corners_) {
    total += glm::length(c - from);
    from = c;
  }
  return total;
}

void NavMeshAgent::replan() {
  corners_ = mesh_->findPath(at_, goal_);
}

void NavMeshAgent::update() {
  if (!hasPath_ || !findMesh()) return;
  if (isStopped) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  // step() leaves the node exactly at standing(), so a larger gap means that something else moved
  // it and at_ no longer describes it.
  if (glm::length(node().position() - standing()) > kMovedAway && !locate()) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  // step() heads for the front corner, so the corners must start from the current at_ and not from
  // last frame's.
  replan();
  step(static_cast<float>(services().time.deltaTime));
}

void NavMeshAgent::step(float dt) {
  const float left = remainingDistance() - stoppingDistance;
  if (corners_.empty() || left <= 0.0f || dt <= 0.0f) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  const glm::vec3 toCorner = corners_.front() - at_.position;
  const float cornerDistance = glm::length(flat(toCorner));
  // A corner straight above or below has no level direction, and the division further down would
  // be by almost zero.
  if (cornerDistance < 1e-6f) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  // Brake in time to come to rest at the end of the walk rather than overshoot it.
  const float wanted = std::min(speed, std::sqrt(2.0f * acceleration * left));
  // With acceleration 8 and speed 1 the braking limit takes over once 0.0625 units are left, as 2
  // * 8 * 0.0625 = 1.
  const glm::vec3 desired = flat(toCorner) / cornerDistance * wanted;
  velocity_ = math::moveTowards(velocity_, desired, acceleration * dt);
  glm::vec3 move = velocity_ * dt;
  const float length = glm::length(move);
  // The length is compared with the level distance, but toCorner keeps its height, so landing also
  // takes up the corner's y.
  if (length >= cornerDistance) {
    move = toCorner;  // lands on the corner instead of passing it
  } else if (length > left) {
    move *= left / length;
  }
  // The mesh may return another point than the one asked for, so the node is placed from the
  // result. That keeps both positions in agreement for the next update.
  at_ = mesh_->moveAlong(at_, at_.position + move);
  node().setPosition(standing());
  face(velocity_, dt);
}

glm::vec3 NavMeshAgent::standing() const noexcept {
  return at_.position + glm::vec3(0.0f, lift_, 0.0f);
}

// A zero heading gives no direction to look in, so the node keeps its rotation. At 360 degrees per
// second and a 0.1 s frame it turns 36 degrees at most.
void NavMeshAgent::face(const glm::vec3& direction, float dt) {
  const glm::vec3 heading = flat(direction);
  if (glm::length(heading) < 1e-6f) return;
  node().setRotation(
      math::rotateTowards(node().rotation(), math::lookRotation(heading), angularSpeed * dt));
}

// The path and goal survive, so later updates walk on to the same goal, starting from rest.
void NavMeshAgent::onDisable() {
  velocity_ = glm::vec3(0.0f);
}

void NavMeshAgent::reflect(Reflector<NavMeshAgent>& r) {
  r.field("speed", &NavMeshAgent::speed)
      .range(0, 100)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .range(0, 36000)
      .field("acceleration", &NavMeshAgent::acceleration)
      .range(0.01, 1000)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .range(0, 1000)
      .field("radius", &NavMeshAgent::radius)
      .range(0, 10)
      .field("isStopped", &NavMeshAgent::isStopped);
}

}  // namespace pounce

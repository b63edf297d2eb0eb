#include "engine/physics/character_controller.h"

#include "engine/core/node.h"
#include "engine/physics/character_motion.h"
#include "engine/physics/world_state.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace pounce {

using namespace physics_detail;

namespace {
// How far the contact capsule reaches past the skin, so resting contacts overlap it.
constexpr float kContactSlop = 0.01f;
// Gap the sweeps leave before a hit; the skin keeps the real capsule further off.
constexpr float kContactOffset = 0.001f;

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                const void* group)
      : ClosestConvexResultCallback(from, to), self(self), group(group) {}

  // This replaces Bullet's own group and mask test, as the base method is not called. A null group
  // excludes nothing.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self) return false;
    const ObjectTag* tag = tagOf(object);
    return tag && !tag->trigger && !(group && tag->group == group);
  }

  // Bullet reports a surface the capsule already touches as a hit at the start of any move,
  // even one along it or away from it. Such a contact blocks nothing unless the move goes
  // into it by more than half the gap the sweeps keep: else a wall or an edge slid along in
  // short steps (a fast frame's) would hold the capsule still where long steps slide on.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const btVector3 motion = m_convexToWorld - m_convexFromWorld;
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    const bool atStart = result.m_hitFraction * motion.length() <= kContactOffset;
    if (atStart && normal.dot(motion) > -0.5f * kContactOffset) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const btCollisionObject* self;
  const void* group;
};

struct ProbeCallback : btCollisionWorld::ClosestRayResultCallback {
  ProbeCallback(const btVector3& from, const btVector3& to, const void* group)
      : ClosestRayResultCallback(from, to), group(group) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectTag* tag = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return tag && !tag->trigger && !(group && tag->group == group);
  }

  const void* group;
};

// Keeps only the deepest contact of a test. Bullet reports overlap as a negative distance, so
// starting from 0 ignores shapes that merely touch or lie apart.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btVector3& centre, const btCollisionObject* self, const void* group)
      : centre(centre), self(self), group(group) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self) return false;
    const ObjectTag* tag = tagOf(object);
    return tag && !tag->trigger && !(group && tag->group == group);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Distances of -0.01, -0.03 and -0.02 leave -0.03 as the deepest.
    if (cp.getDistance() >= deepest) return 0;
    deepest = cp.getDistance();
    // Whichever way Bullet ordered the pair, out is toward the capsule's centre.
    const btVector3 at = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
    out = cp.m_normalWorldOnB.dot(centre - at) >= 0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    return 0;
  }

  btVector3 centre;
  const btCollisionObject* self;
  const void* group;
  btScalar deepest = 0;
  btVector3 out{0, 0, 0};
};

// Moves the capsule out of the solids it overlaps, deepest first, a few rounds at most.
glm::vec3 pushOut(btCollisionWorld& world, btCapsuleShape& shape, glm::vec3 centre,
                  const btCollisionObject* self, const void* group) {
  // A temporary object that is never added to the world; the controller's real object is still in
  // there, which is why the callback has to leave out self.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  for (int round = 0; round < 4; ++round) {
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCallback cb(toBt(centre), self, group);
    world.contactTest(&probe, cb);
    // Still 0 means that no overlap was found. Otherwise another round follows, since leaving one
    // solid can push the capsule into the next.
    if (cb.deepest >= 0) break;
    // An overlap of -0.03 moves the centre by 0.031, which leaves the small gap that sweeps keep
    // as well.
    centre += toGlm(cb.out) * (-cb.deepest + kContactOffset);
  }
  return centre;
}

}  // namespace

// The centre is a member of Collider, so its pointer is cast to the class this reflector
// describes.
void CharacterController::reflect(Reflector<CharacterController>& r) {
  // A controller is always solid: of the base fields it shows only the centre.
  r.field("center", static_cast<glm::vec3 CharacterController::*>(&Collider::center))
      .field("radius", &CharacterController::radius)
      .range(0, 1e6)
      .field("height", &CharacterController::height)
      .range(0, 1e6)
      .field("stepOffset", &CharacterController::stepOffset)
      .range(0, 1e6)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .range(0, 90)
      .field("skinWidth", &CharacterController::skinWidth)
      .range(0, 1e6);
}

// A negative skin counts as zero here and in PhysicsWorld::move, so both work from the same skin.
// A skin of 0.02 gives a reach of 0.03.
ShapeDescription CharacterController::shapeDescription() const {
  return {ShapeDescription::Kind::Capsule,
          {radius, height, radius},
          std::max(skinWidth, 0.0f) + kContactSlop};
}

CollisionFlags CharacterController::move(glm::vec3 displacement) {
  // Without a world the flags are overwritten with None, so those of an earlier move do not
  // linger.
  flags_ = world() ? world()->move(*this, displacement) : CollisionFlags::None;
  return flags_;
}

CollisionFlags PhysicsWorld::move(CharacterController& controller, const glm::vec3& displacement) {
  ColliderProxy* p = controller.proxy_;
  if (!p) return CollisionFlags::None;
  State& s = *state_;
  s.syncFresh();
  s.syncCollider(*p);  // the node may have been put somewhere by script since the last step

  // The swept capsule is the controller's own, grown by the skin it keeps to surfaces.
  const glm::vec3 scale = glm::abs(p->scale);
  const float skin = std::max(controller.skinWidth, 0.0f);
  const float r = std::max(controller.radius * std::max(scale.x, scale.z), 0.001f);
  // The height is never less than two radii, or the straight part of the capsule would have a
  // negative length.
  const float total = std::max(controller.height * scale.y, 2.0f * r);
  // Bullet takes the length between the two cap centres. Radius 0.3, height 1 and skin 0.02 give
  // caps of 0.32 and a straight part of 0.4, so 1.04 in all: the skin is added at both ends.
  btCapsuleShape shape(r + skin, total - 2.0f * r);

  const btCollisionObject* self = p->object.get();
  const void* group = p->tag.group;
  // Both ends use the identity rotation, so the capsule stays upright however the node is turned.
  // The function borrows local variables by reference and must not be kept after this call.
  const SweepFn sweep = [&](const glm::vec3& from, const glm::vec3& to) -> std::optional<SweepHit> {
    const btTransform a(btQuaternion::getIdentity(), toBt(from));
    const btTransform b(btQuaternion::getIdentity(), toBt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), self, group);
    s.world.convexSweepTest(&shape, a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    // Normalising a zero normal would divide by zero, so straight up is used in that case.
    const btVector3 n =
        cb.m_hitNormalWorld.fuzzyZero() ? btVector3(0, 1, 0) : cb.m_hitNormalWorld.normalized();
    return SweepHit{cb.m_closestHitFraction, toGlm(n), toGlm(cb.m_hitPointWorld)};
  };
  const ProbeFn probe = [&](const glm::vec3& from, const glm::vec3& to) -> std::optional<ProbeHit> {
    ProbeCallback cb(toBt(from), toBt(to), group);
    s.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit()) return std::nullopt;
    return ProbeHit{toGlm(cb.m_hitPointWorld), glm::normalize(toGlm(cb.m_hitNormalWorld))};
  };

  MotionSettings settings;
  settings.stepOffset = std::max(controller.stepOffset, 0.0f);
  // A surface tilted by some angle has a normal whose y is the cosine of that angle: a limit of 45
  // degrees gives about 0.707, and 0 degrees gives 1.
  settings.minGroundNormalY =
      std::cos(glm::radians(std::clamp(controller.slopeLimit, 0.0f, 90.0f)));
  settings.contactOffset = kContactOffset;
  // The distance from the capsule's centre down to the bottom of its skin: 0.52 for a height of 1
  // and a skin of 0.02.
  settings.footOffset = 0.5f * total + skin;

  Node& node = controller.node();
  const glm::vec3 centre = node.transformPoint(controller.center);
  // Sweeps report nothing they start inside, so first step out of whatever it overlaps.
  const glm::vec3 start = pushOut(s.world, shape, centre, self, group);
  const MotionResult result = moveCapsule(start, displacement, settings, sweep, probe);
  // The node is shifted by the difference from the original centre, not from start, so the push
  // out of overlaps is included and the controller's centre offset is kept.
  node.setPosition(node.position() + (result.end - centre));
  // The stamp has to be read after the node has moved, so that it belongs to the position the
  // object is then placed at.
  p->stamp = node.worldStamp();
  s.placeObject(*p);
  return result.flags;
}

}  // namespace pounce

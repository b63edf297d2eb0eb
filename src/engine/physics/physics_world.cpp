/*
 * Keeps Bullet's objects in step with the scene's components and turns what Bullet finds into ray
 * hits and events. Adding a component creates a proxy owned by the shared State and points the
 * component back at it; removing undoes both. A fixed step runs from nodes to Bullet, through the
 * simulation, back to the nodes and on to the event handlers. The list of recent arrivals holds
 * serials instead of pointers, so removing a collider leaves nothing dangling there.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/node.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/world_state.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace pounce {

using namespace physics_detail;

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {
  state_->world.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const glm::vec3& g) {
  gravity_ = g;
  state_->world.setGravity(toBt(g));
  for (auto& b : state_->bodies) {
    if (b->gravity) b->body->setGravity(toBt(g));
  }
}

std::size_t PhysicsWorld::colliderCount() const noexcept {
  return state_->colliders.size();
}

void PhysicsWorld::add(Collider& collider) {
  if (collider.proxy_) return;
  State& s = *state_;
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& p = *owned;
  p.collider = &collider;
  // The serial stays fixed and gives the order of entry; the index is the slot in colliders and
  // changes when remove fills a gap.
  p.serial = ++s.nextSerial;
  p.index = s.colliders.size();
  p.character = dynamic_cast<CharacterController*>(&collider) != nullptr;
  s.colliders.push_back(std::move(owned));
  s.bySerial[p.serial] = &p;
  collider.proxy_ = &p;
  collider.world_ = this;
  s.attach(p);
  s.fresh.push_back(p.serial);
}

void PhysicsWorld::remove(Collider& collider) {
  ColliderProxy* p = collider.proxy_;
  if (!p) return;
  State& s = *state_;
  s.detach(*p);
  s.bySerial.erase(p->serial);
  // Copied out first, because filling the gap frees the removed proxy. With three colliders,
  // removing index 0 moves the one at 2 into slot 0 and sets its index to 0; nothing else shifts.
  const std::size_t at = p->index;
  if (at + 1 != s.colliders.size()) {
    s.colliders[at] = std::move(s.colliders.back());
    s.colliders[at]->index = at;
  }
  s.colliders.pop_back();
  collider.proxy_ = nullptr;
  collider.world_ = nullptr;
}

void PhysicsWorld::add(Rigidbody& rigidbody) {
  if (rigidbody.proxy_) return;
  State& s = *state_;
  Node& node = rigidbody.node();
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& b = *owned;
  b.rigidbody = &rigidbody;
  // Mass 1 is a placeholder: applyBodySettings sets the real one before the body enters the world.
  b.body = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &b.compound));
  const btTransform pose = nodePose(node);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->setLinearVelocity(toBt(rigidbody.pendingVelocity_));
  b.body->setAngularVelocity(toBt(rigidbody.pendingAngularVelocity_));
  b.tag = ObjectTag{nullptr, &b, &b, &node, true, false};
  b.body->setUserPointer(&b.tag);
  b.stamp = node.worldStamp();
  s.bodies.push_back(std::move(owned));
  // Must be set before the loop below: bodyFor finds a body through this pointer, so without it no
  // collider would move over.
  rigidbody.proxy_ = &b;
  rigidbody.world_ = this;
  // Colliders at and below the node now move with this body, unless a nearer one holds them.
  for (auto& p : s.colliders) {
    const Node& n = p->collider->node();
    if ((&n == &node || n.isDescendantOf(node)) && s.bodyFor(n) != p->body) {
      s.detach(*p);
      s.attach(*p);
    }
  }
  // No solid collider was taken over, so nothing has built the body yet; it still enters the
  // world, with an empty compound.
  if (!b.body->isInWorld()) s.rebuildBody(b);
}

void PhysicsWorld::remove(Rigidbody& rigidbody) {
  BodyProxy* b = rigidbody.proxy_;
  if (!b) return;
  State& s = *state_;
  rigidbody.pendingVelocity_ = toGlm(b->body->getLinearVelocity());
  rigidbody.pendingAngularVelocity_ = toGlm(b->body->getAngularVelocity());
  if (b->body->isInWorld()) s.world.removeRigidBody(b->body.get());
  while (b->compound.getNumChildShapes() > 0) b->compound.removeChildShapeByIndex(0);
  // Copied because the proxy and its lists are freed below. The parts are unhooked by hand, since
  // detach would rebuild the dying body for every child.
  std::vector<ColliderProxy*> freed = b->children;
  for (ColliderProxy* r : b->riders) {
    s.world.removeCollisionObject(r->object.get());
    r->object.reset();
    freed.push_back(r);
  }
  for (ColliderProxy* p : freed) {
    p->body = nullptr;
    p->child = -1;
    p->shape.reset();
  }
  std::erase_if(s.bodies, [b](const auto& owned) { return owned.get() == b; });
  // Cleared before the colliders attach again, or bodyFor would hand them the freed proxy.
  rigidbody.proxy_ = nullptr;
  rigidbody.world_ = nullptr;
  // They stay in the world on their own (or with a body further up), in their old order.
  std::sort(freed.begin(), freed.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  for (ColliderProxy* p : freed) s.attach(*p);
}

void PhysicsWorld::syncTransforms() {
  State& s = *state_;
  for (auto& b : s.bodies) s.syncBody(*b);
  for (auto& p : s.colliders) s.syncCollider(*p);
  s.fresh.clear();
}

void PhysicsWorld::fixedStep(Scene& /*scene*/, double dt) {
  if (!(dt > 0.0)) return;
  State& s = *state_;
  syncTransforms();
  // With zero substeps Bullet advances once by exactly dt, instead of collecting time and stepping
  // at its own rate.
  s.world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));

  // Simulated bodies move their nodes; what rides on them follows.
  for (auto& b : s.bodies) {
    if (b->kinematic) continue;
    const btTransform& t = b->body->getWorldTransform();
    Node& node = b->rigidbody->node();
    node.setPosition(toGlm(t.getOrigin()));
    node.setRotation(toGlm(t.getRotation()));
    // Takes in the stamp this move caused; otherwise the next sync would read it as a teleport
    // made from outside.
    b->stamp = node.worldStamp();
    for (ColliderProxy* child : b->children) child->stamp = child->collider->node().worldStamp();
    // Riders are separate Bullet objects that the simulation doesn't carry along, so they are
    // placed by hand; children move with the compound and need only the new stamp.
    for (ColliderProxy* rider : b->riders) {
      rider->stamp = rider->collider->node().worldStamp();
      s.placeObject(*rider);
    }
  }

  // Contacts from where everything is now, then the events, with Bullet at rest.
  s.world.performDiscreteCollisionDetection();
  s.sleepWoken();
  const std::vector<ContactEvent> events = s.contacts.update(s.dispatcher, s.bySerial);
  deliver(events, s.bySerial);
}

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, QueryTriggers t)
      : ClosestRayResultCallback(from, to), triggers(t) {
    // The default ray-versus-convex test is off by about 1e-5 of the ray's length.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // Replaces Bullet's group and mask test, so only the tag and the trigger choice decide.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectTag* tag = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return tag && (!tag->trigger || triggers == QueryTriggers::Include);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a body's compound, Bullet reports the child's index here.
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // Bullet reports a hit only if it is no farther than the last, so part ends up describing the
    // same hit as m_collisionObject.
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  QueryTriggers triggers;
  int part = -1;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, QueryTriggers triggers) const {
  const float len = glm::length(direction);
  // The negated comparisons also reject NaN, which a plain "less than" test would let through.
  if (!(len > 1e-8f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return std::nullopt;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return std::nullopt;
  const glm::vec3 dir = direction / len;
  // With no limit the reach is 1000, so a hit fraction of 0.0075 becomes a distance of 7.5.
  const float reach = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * reach);
  state_->syncFresh();
  RayCallback cb(from, to, triggers);
  state_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  ColliderProxy* p = colliderAt(cb.m_collisionObject, cb.part);
  if (!p) return std::nullopt;
  RaycastHit hit;
  hit.collider = p->collider;
  hit.node = &p->collider->node();
  hit.rigidbodyNode = p->body ? &p->body->rigidbody->node() : nullptr;
  hit.distance = cb.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
  return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance,
                                                QueryTriggers triggers) const {
  return raycast(ray.origin, ray.direction, maxDistance, triggers);
}

}  // namespace pounce

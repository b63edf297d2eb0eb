/*
 * Builds and updates the Bullet side of colliders and rigid bodies. attach gives a collider one of
 * two forms: a solid one under a body, character controllers aside, becomes a child of that body's
 * compound, and the others get a collision object of their own. A null object is how later methods
 * tell the forms apart. The sync methods compare the copies kept in the proxies with the
 * components, then either rebuild or just move. Shapes must stay alive as long as a compound or
 * object points at them.
 */
#include "engine/physics/world_state.h"

#include "engine/core/node.h"
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

namespace pounce::physics_detail {

namespace {
// Smallest box edge, sphere radius or capsule radius, and also the smallest mass of a dynamic
// body.
constexpr float kMinSize = 0.001f;
constexpr float kBoxMargin = 0.04f;
}  // namespace

// Two colliders outside any group both have a null group, so null must not count as a match. Two
// solid static colliders are dropped by the last line, as neither one moves or is a trigger.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const ObjectTag* ta = tagOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const ObjectTag* tb = tagOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  if (!ta || !tb) return false;
  if (ta->group && ta->group == tb->group) return false;
  if (ta->node == tb->node) return false;
  return ta->moving || tb->moving || ta->trigger || tb->trigger;
}

const ObjectTag* tagOf(const btCollisionObject* object) noexcept {
  return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

// A collider's own object names it directly. A body's tag names no collider, so part picks the
// child: with children {box, sphere}, 1 gives the sphere and -1 gives null.
ColliderProxy* colliderAt(const btCollisionObject* object, int part) noexcept {
  const ObjectTag* tag = tagOf(object);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body || part < 0 || static_cast<std::size_t>(part) >= tag->body->children.size())
    return nullptr;
  return tag->body->children[static_cast<std::size_t>(part)];
}

std::unique_ptr<btCollisionShape> buildShape(const ShapeDescription& description,
                                             const glm::vec3& scale) {
  // The sign of the scale is dropped, so a mirrored node still gets positive sizes.
  const glm::vec3 s = glm::abs(scale);
  switch (description.kind) {
    case ShapeDescription::Kind::Box: {
      const glm::vec3 half =
          glm::max(description.dims * s, glm::vec3(kMinSize)) * 0.5f + description.grow;
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // Bullet rounds box edges by the margin; keep it well inside small boxes.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ShapeDescription::Kind::Sphere:
      return std::make_unique<btSphereShape>(
          std::max(description.dims.x * std::max({s.x, s.y, s.z}), kMinSize) + description.grow);
    // Bullet wants the distance between the cap centres: radius 0.5 and height 2 give 1. Height
    // 0.5 is raised to 1, which leaves 0, a sphere.
    case ShapeDescription::Kind::Capsule: {
      const float r = std::max(description.dims.x * std::max(s.x, s.z), kMinSize);
      const float total = std::max(description.dims.y * s.y, 2.0f * r);
      return std::make_unique<btCapsuleShape>(r + description.grow, total - 2.0f * r);
    }
  }
  return nullptr;
}

btTransform nodePose(const Node& node) {
  return btTransform(toBt(node.rotation()), toBt(node.position()));
}

btTransform colliderPose(const ColliderProxy& p) {
  const Node& node = p.collider->node();
  const btVector3 origin = toBt(node.transformPoint(p.center));
  // A character's capsule ignores the node's rotation and stays upright.
  if (p.character) return btTransform(btQuaternion::getIdentity(), origin);
  return btTransform(toBt(node.rotation()), origin);
}

btDefaultCollisionConstructionInfo poolSizes() noexcept {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace pounce::physics_detail

namespace pounce {

using namespace physics_detail;

PhysicsWorld::State::State() {
  // Static colliders are re-boxed only when their node moves (see placeObject).
  world.setForceUpdateAllAabbs(false);
  // With this callback set, Bullet asks it alone about pairs; the filter groups given on adding
  // are not consulted there.
  world.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::State::~State() {
  // Bullet objects leave the world before anything they point at is freed.
  for (auto& p : colliders) {
    if (p->object) world.removeCollisionObject(p->object.get());
    p->collider->world_ = nullptr;
    p->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies) {
    world.removeRigidBody(b->body.get());
    b->rigidbody->world_ = nullptr;
    b->rigidbody->proxy_ = nullptr;
  }
}

// Takes the nearest body at or above the node. One that isn't in the world has no proxy and is
// passed over, so its colliders go to a body further up or stand alone.
BodyProxy* PhysicsWorld::State::bodyFor(const Node& node) const {
  for (const Node* n = &node; n; n = n->parent()) {
    for (const auto& c : n->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      if (rb && rb->alive() && rb->proxy_) return rb->proxy_;
    }
  }
  return nullptr;
}

void PhysicsWorld::State::attach(ColliderProxy& p) {
  Collider& c = *p.collider;
  Node& node = c.node();
  p.description = c.shapeDescription();
  p.center = c.center;
  p.trigger = c.triggerFlag();
  p.scale = node.lossyScale();
  p.stamp = node.worldStamp();
  p.shape = buildShape(p.description, p.scale);
  p.body = bodyFor(node);
  const void* group = p.body;
  if (!group) group = node.getComponentInParent<CharacterController>();
  p.tag = ObjectTag{&p, nullptr, group, &node, p.character || p.body != nullptr, p.trigger};

  if (p.body && !p.trigger && !p.character) {
    p.body->children.push_back(&p);
    rebuildBody(*p.body);
    return;
  }
  p.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *p.object;
  o.setCollisionShape(p.shape.get());
  o.setUserPointer(&p.tag);
  int flags = 0;
  int filterGroup = btBroadphaseProxy::StaticFilter;
  if (p.tag.moving) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    filterGroup = btBroadphaseProxy::KinematicFilter;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  if (p.trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    filterGroup = btBroadphaseProxy::SensorTrigger;
  }
  o.setCollisionFlags(flags);
  // Posed before it is added, since a static object's bounding box isn't refreshed by itself
  // afterwards.
  o.setWorldTransform(colliderPose(p));
  if (p.body) p.body->riders.push_back(&p);
  world.addCollisionObject(&o, filterGroup, btBroadphaseProxy::AllFilter);
  if (p.tag.moving) {
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    wake(p);
  }
}

// Bullet works out a pair's contacts only while one of the two is awake. Static objects
// sleep (and are never re-boxed by Bullet) except in the step after they arrive or move.
void PhysicsWorld::State::wake(ColliderProxy& p) {
  p.object->forceActivationState(ACTIVE_TAG);
  woken.push_back(p.serial);
}

// An object may have left the world, joined a body or become moving since it was woken; putting a
// moving one to sleep would undo its DISABLE_DEACTIVATION.
void PhysicsWorld::State::sleepWoken() {
  for (std::uint64_t serial : woken) {
    auto it = bySerial.find(serial);
    if (it != bySerial.end() && it->second->object && !it->second->tag.moving) {
      it->second->object->forceActivationState(ISLAND_SLEEPING);
    }
  }
  woken.clear();
}

// The shape is freed last, once neither the world nor a compound points at it. The proxy keeps its
// serial, so attach can follow without changing its place in the event order.
void PhysicsWorld::State::detach(ColliderProxy& p) {
  if (p.object) {
    world.removeCollisionObject(p.object.get());
    p.object.reset();
    if (p.body) std::erase(p.body->riders, &p);
  } else if (p.body) {
    std::erase(p.body->children, &p);
    rebuildBody(*p.body);
  }
  p.body = nullptr;
  p.child = -1;
  p.shape.reset();
}

void PhysicsWorld::State::placeObject(ColliderProxy& p) {
  if (p.object) {
    p.object->setWorldTransform(colliderPose(p));
    world.updateSingleAabb(p.object.get());
    if (!p.tag.moving) wake(p);
  } else if (p.body) {
    // The collider's pose seen from the body: an unrotated body at (10, 0, 0) and a collider at
    // (10, 1, 0) give (0, 1, 0).
    const btTransform local = nodePose(p.body->rigidbody->node()).inverse() * colliderPose(p);
    p.body->compound.updateChildTransform(p.child, local, true);
    world.updateSingleAabb(p.body->body.get());
  }
}

// Numbers the children in list order, so child, the compound's index and the position in children
// agree; placeObject and colliderAt rely on that.
void PhysicsWorld::State::rebuildBody(BodyProxy& b) {
  while (b.compound.getNumChildShapes() > 0)
    b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
  const btTransform inverse = nodePose(b.rigidbody->node()).inverse();
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    ColliderProxy& child = *b.children[i];
    child.child = static_cast<int>(i);
    b.compound.addChildShape(inverse * colliderPose(child), child.shape.get());
  }
  applyBodySettings(b);
}

// Takes the body out of the world and adds it again, because Bullet takes the filter group, and
// whether the body is movable, at the moment of adding.
void PhysicsWorld::State::applyBodySettings(BodyProxy& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  if (body.isInWorld()) world.removeRigidBody(&body);
  b.mass = rb.mass;
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.constraints = rb.constraints;

  const btScalar mass = b.kinematic ? btScalar(0) : std::max(b.mass, kMinSize);
  btVector3 inertia(0, 0, 0);
  // An empty compound has no extent to compute from; with zero inertia, torque doesn't turn the
  // body.
  if (mass > 0 && b.compound.getNumChildShapes() > 0)
    b.compound.calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setFlags(b.gravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                          : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  // Comes after setMassProps because Bullet stores gravity as a force, mass times acceleration.
  // Without the flag above, addRigidBody would put the world's gravity back.
  body.setGravity(b.gravity ? world.getGravity() : btVector3(0, 0, 0));

  const RigidbodyConstraints& k = b.constraints;
  const btVector3 linear(k.freezePositionX ? 0 : 1, k.freezePositionY ? 0 : 1,
                         k.freezePositionZ ? 0 : 1);
  const btVector3 angular(k.freezeRotationX ? 0 : 1, k.freezeRotationY ? 0 : 1,
                          k.freezeRotationZ ? 0 : 1);
  body.setLinearFactor(linear);
  body.setAngularFactor(angular);
  // The factors act only on later forces and impulses, so speed already held on a frozen axis is
  // removed here: (3, 4, 5) with y frozen becomes (3, 0, 5).
  body.setLinearVelocity(body.getLinearVelocity() * linear);
  body.setAngularVelocity(body.getAngularVelocity() * angular);
  body.forceActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(
      &body, b.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
      btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::State::syncCollider(ColliderProxy& p) {
  const Collider& c = *p.collider;
  const Node& node = c.node();
  const std::uint64_t stamp = node.worldStamp();
  // Changed fields or a new scale need a new shape, so the collider is attached afresh; a move
  // alone only places it again.
  bool reshape =
      c.shapeDescription() != p.description || c.center != p.center || c.triggerFlag() != p.trigger;
  if (stamp != p.stamp && node.lossyScale() != p.scale) reshape = true;
  if (reshape) {
    detach(p);
    attach(p);
    return;
  }
  if (stamp == p.stamp) return;
  p.stamp = stamp;
  placeObject(p);
}

void PhysicsWorld::State::syncFresh() {
  for (std::uint64_t serial : fresh) {
    if (auto it = bySerial.find(serial); it != bySerial.end()) syncCollider(*it->second);
  }
  fresh.clear();
}

// Settings go first, then the pose if the node has moved. A teleported dynamic body keeps its
// velocity.
void PhysicsWorld::State::syncBody(BodyProxy& b) {
  const Rigidbody& rb = *b.rigidbody;
  if (rb.mass != b.mass || rb.isKinematic != b.kinematic || rb.useGravity != b.gravity ||
      rb.constraints != b.constraints) {
    applyBodySettings(b);
  }
  const Node& node = rb.node();
  const std::uint64_t stamp = node.worldStamp();
  if (stamp == b.stamp) return;
  b.stamp = stamp;
  const btTransform pose = nodePose(node);
  b.body->setWorldTransform(pose);
  // A kinematic body keeps its previous pose so Bullet reads its velocity from the move;
  // a dynamic one is simply put there.
  if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
  world.updateSingleAabb(b.body.get());
}

}  // namespace pounce

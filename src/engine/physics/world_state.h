// Internal to the physics module: the Bullet objects behind PhysicsWorld and the records
// that tie them to colliders and rigid bodies. Nothing outside src/engine/physics includes it.
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pounce::physics_detail {

inline btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

/// Carried in every Bullet object's user pointer; the pair filter and the queries read it.
struct ObjectTag {
  ColliderProxy* collider = nullptr;  ///< set on a collider's own object
  BodyProxy* body = nullptr;          ///< set on a rigid body (its compound of solid colliders)
  const void* group = nullptr;        ///< objects of one non-null group never pair
  const Node* node = nullptr;
  bool moving = false;  ///< a body, a controller, or riding on a body: pairs with static solids
  bool trigger = false;
};

struct ColliderProxy {
  Collider* collider = nullptr;
  std::uint64_t serial = 0;  ///< order of entering the world; sorts events
  std::size_t index = 0;     ///< position in State::colliders
  bool character = false;
  // As last built, to notice changes.
  ShapeDescription description;
  glm::vec3 center{0.0f};
  bool trigger = false;
  glm::vec3 scale{1.0f};
  std::uint64_t stamp = 0;  ///< the node's world stamp when the pose was last taken
  std::unique_ptr<btCollisionShape> shape;
  /// Its own Bullet object; null while it is a child of its body's compound.
  std::unique_ptr<btCollisionObject> object;
  BodyProxy* body = nullptr;  ///< the rigid body it moves with
  int child = -1;             ///< index in the body's compound
  ObjectTag tag;
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  btCompoundShape compound{false};
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> children;  ///< solid colliders, in compound order
  std::vector<ColliderProxy*> riders;    ///< triggers and controllers that follow it
  // Settings as applied, to notice changes.
  float mass = 1.0f;
  bool kinematic = false;
  bool gravity = true;
  RigidbodyConstraints constraints;
  std::uint64_t stamp = 0;  ///< the node's world stamp after the last sync or write-back
  ObjectTag tag;
};

/// Decides which broadphase pairs exist at all (see the rules in physics_world.h).
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

[[nodiscard]] const ObjectTag* tagOf(const btCollisionObject* object) noexcept;
/// The collider behind a contact or hit: the object's own, or its compound's child `part`.
[[nodiscard]] ColliderProxy* colliderAt(const btCollisionObject* object, int part) noexcept;
[[nodiscard]] std::unique_ptr<btCollisionShape> buildShape(const ShapeDescription& description,
                                                           const glm::vec3& scale);
/// Room for the contacts of a house's worth of bodies. Bullet's own default (4096 of each)
/// fills 4 MB before the first step; past these pools it allocates each one on its own.
[[nodiscard]] btDefaultCollisionConstructionInfo poolSizes() noexcept;
/// World pose of a collider's shape: its node's, moved to the centre (upright for controllers).
[[nodiscard]] btTransform colliderPose(const ColliderProxy& proxy);
[[nodiscard]] btTransform nodePose(const Node& node);

}  // namespace pounce::physics_detail

namespace pounce {

struct PhysicsWorld::State {
  State();
  ~State();

  btDefaultCollisionConfiguration config{physics_detail::poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics_detail::PairFilter filter;

  std::vector<std::unique_ptr<physics_detail::ColliderProxy>> colliders;
  std::unordered_map<std::uint64_t, physics_detail::ColliderProxy*> bySerial;
  std::vector<std::unique_ptr<physics_detail::BodyProxy>> bodies;
  physics_detail::ContactTracker contacts;
  std::uint64_t nextSerial = 0;
  /// Entered the world since the last sync: code that adds a collider usually sets its
  /// size next, so queries sync these first.
  std::vector<std::uint64_t> fresh;
  /// Static objects woken because they entered the world or moved; they sleep again after
  /// the next contact pass, so Bullet skips pairs of static objects that stay put.
  std::vector<std::uint64_t> woken;

  /// Puts a collider into the world: as a child of its body's compound or as its own object.
  void attach(physics_detail::ColliderProxy& p);
  /// Takes it out again (its record stays).
  void detach(physics_detail::ColliderProxy& p);
  /// Rebuilds a body's compound and mass after its children changed.
  void rebuildBody(physics_detail::BodyProxy& b);
  /// Applies a body's settings (mass, kinematic, gravity, constraints) and re-adds it.
  void applyBodySettings(physics_detail::BodyProxy& b);
  /// Pose and shape checks of one collider against its node; true when something changed.
  void syncCollider(physics_detail::ColliderProxy& p);
  void syncBody(physics_detail::BodyProxy& b);
  void syncFresh();
  void placeObject(physics_detail::ColliderProxy& p);
  void wake(physics_detail::ColliderProxy& p);
  void sleepWoken();
  [[nodiscard]] physics_detail::BodyProxy* bodyFor(const Node& node) const;
};

}  // namespace pounce

// Internal to the physics module: which collider pairs touch after a step, compared with the
// step before, as a sorted list of trigger-exit, trigger-enter and collision-enter events,
// and their delivery to the components of both sides.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class btDispatcher;

namespace pounce::physics_detail {

struct ColliderProxy;

struct ContactEvent {
  enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };  // delivery order
  Kind kind = Kind::TriggerEnter;
  std::uint64_t a = 0;  ///< serial of the first collider (the smaller)
  std::uint64_t b = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normalTowardA{0.0f};  ///< from b's surface toward a
};

using LiveColliders = std::unordered_map<std::uint64_t, ColliderProxy*>;

class ContactTracker {
 public:
  /// A pair starts touching at this separation or closer (negative is overlap).
  static constexpr float kEnterDistance = 0.001f;
  /// A touching pair stays so up to this separation, so resting contacts do not flicker.
  static constexpr float kStayDistance = 0.01f;

  /// Reads the contact manifolds of the latest collision detection and returns this step's
  /// events, sorted. Pairs with a collider that left the world are forgotten without events.
  [[nodiscard]] std::vector<ContactEvent> update(btDispatcher& dispatcher,
                                                 const LiveColliders& live);
  void clear() noexcept { touching_.clear(); }

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  std::vector<Key> touching_;  ///< sorted
};

/// Calls the handlers of both sides, in order. Each event is re-checked against `live` before
/// every handler: once a handler has switched either collider off, nobody else hears that pair.
void deliver(const std::vector<ContactEvent>& events, const LiveColliders& live);

}  // namespace pounce::physics_detail

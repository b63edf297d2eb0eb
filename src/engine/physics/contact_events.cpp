#include "engine/physics/contact_events.h"

#include "engine/core/node.h"
#include "engine/physics/world_state.h"

#include <algorithm>

namespace pounce::physics_detail {

namespace {

using Key = std::pair<std::uint64_t, std::uint64_t>;

struct Closest {
  float distance = 0.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normalTowardA{0.0f};
};

bool isTriggerPair(const ColliderProxy& a, const ColliderProxy& b) {
  return a.trigger || b.trigger;
}

// Solid pairs raise collision events only when something in them is simulated or driven.
bool isCollisionPair(const ColliderProxy& a, const ColliderProxy& b) {
  return a.tag.moving || b.tag.moving || a.body || b.body;
}

}  // namespace

std::vector<ContactEvent> ContactTracker::update(btDispatcher& dispatcher,
                                                 const LiveColliders& live) {
  // The closest point of every pair that has contact points, keyed by serials.
  struct Entry {
    Key key;
    Closest closest;
  };
  std::vector<Entry> entries;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    // A manifold's points nearly always belong to one pair: keep only the closest in a row.
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
      const btManifoldPoint& pt = manifold->getContactPoint(i);
      ColliderProxy* p0 = colliderAt(manifold->getBody0(), pt.m_index0);
      ColliderProxy* p1 = colliderAt(manifold->getBody1(), pt.m_index1);
      if (!p0 || !p1 || p0 == p1) continue;
      const bool firstIs0 = p0->serial < p1->serial;
      const Key key = firstIs0 ? Key{p0->serial, p1->serial} : Key{p1->serial, p0->serial};
      const float d = pt.getDistance();
      if (!entries.empty() && entries.back().key == key) {
        if (entries.back().closest.distance <= d) continue;
        entries.pop_back();
      }
      // Bullet's normal points from body 1 toward body 0.
      const glm::vec3 n = toGlm(pt.m_normalWorldOnB);
      entries.push_back(
          {key,
           {d, (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f,
            firstIs0 ? n : -n}});
    }
  }
  // Pair by pair, the closest point first.
  std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
    return x.key != y.key ? x.key < y.key : x.closest.distance < y.closest.distance;
  });

  std::vector<Key> now;
  std::vector<ContactEvent> events;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i].key == entries[i - 1].key) continue;
    const Key& key = entries[i].key;
    const Closest& c = entries[i].closest;
    const bool was = std::binary_search(touching_.begin(), touching_.end(), key);
    if (c.distance > (was ? kStayDistance : kEnterDistance)) continue;
    now.push_back(key);
    if (was) continue;
    const ColliderProxy& a = *live.at(key.first);
    const ColliderProxy& b = *live.at(key.second);
    if (isTriggerPair(a, b)) {
      events.push_back(
          {ContactEvent::Kind::TriggerEnter, key.first, key.second, c.point, c.normalTowardA});
    } else if (isCollisionPair(a, b)) {
      events.push_back(
          {ContactEvent::Kind::CollisionEnter, key.first, key.second, c.point, c.normalTowardA});
    }
  }
  for (const Key& key : touching_) {
    if (std::binary_search(now.begin(), now.end(), key)) continue;
    auto a = live.find(key.first);
    auto b = live.find(key.second);
    if (a == live.end() || b == live.end()) continue;  // left the world: no event
    if (isTriggerPair(*a->second, *b->second)) {
      events.push_back({ContactEvent::Kind::TriggerExit, key.first, key.second, {}, {}});
    }
  }
  touching_ = std::move(now);
  std::sort(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
    if (x.kind != y.kind) return x.kind < y.kind;
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  return events;
}

namespace {

// The nodes that hear about a collider's contacts: its own, then its rigid body's if that
// is another node.
template <class F>
void forEachListener(const ColliderProxy& self, F&& call) {
  Node* own = &self.collider->node();
  Node* bodyNode = self.body ? &self.body->rigidbody->node() : nullptr;
  if (bodyNode == own) bodyNode = nullptr;
  for (Node* n : {own, bodyNode}) {
    if (!n) continue;
    // By index: a handler may add components to this node.
    for (std::size_t i = 0; i < n->components().size(); ++i) {
      Component* c = n->components()[i].get();
      if (c->alive() && c->isActiveAndEnabled()) call(*c);
    }
  }
}

void deliverSide(const ContactEvent& e, const ColliderProxy& self, const ColliderProxy& other,
                 const glm::vec3& normalTowardSelf) {
  switch (e.kind) {
    case ContactEvent::Kind::TriggerEnter:
      forEachListener(self, [&](Component& c) { c.onTriggerEnter(*other.collider); });
      break;
    case ContactEvent::Kind::TriggerExit:
      forEachListener(self, [&](Component& c) { c.onTriggerExit(*other.collider); });
      break;
    case ContactEvent::Kind::CollisionEnter: {
      Collision collision;
      collision.collider = other.collider;
      collision.node = &other.collider->node();
      collision.rigidbodyNode = other.body ? &other.body->rigidbody->node() : nullptr;
      collision.thisCollider = self.collider;
      collision.point = e.point;
      collision.normal = normalTowardSelf;
      forEachListener(self, [&](Component& c) { c.onCollisionEnter(collision); });
      break;
    }
  }
}

}  // namespace

void deliver(const std::vector<ContactEvent>& events, const LiveColliders& live) {
  auto find = [&live](std::uint64_t serial) -> const ColliderProxy* {
    auto it = live.find(serial);
    return it == live.end() ? nullptr : it->second;
  };
  for (const ContactEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      const ColliderProxy* a = find(e.a);
      const ColliderProxy* b = find(e.b);
      if (!a || !b) break;
      if (side == 0) {
        deliverSide(e, *a, *b, e.normalTowardA);
      } else {
        deliverSide(e, *b, *a, -e.normalTowardA);
      }
    }
  }
}

}  // namespace pounce::physics_detail

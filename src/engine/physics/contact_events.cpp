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

// One side of an event, read out of the colliders' records before any handler runs: a handler
// that switches a collider off frees its record.
struct Side {
  Node* own = nullptr;       ///< the collider's node
  Node* bodyNode = nullptr;  ///< its rigid body's node, when that is another node
  Collider* collider = nullptr;
  Node* rigidbodyNode = nullptr;
};

Side sideOf(const ColliderProxy& p) {
  Side s;
  s.collider = p.collider;
  s.own = &p.collider->node();
  s.rigidbodyNode = p.body ? &p.body->rigidbody->node() : nullptr;
  s.bodyNode = s.rigidbodyNode == s.own ? nullptr : s.rigidbodyNode;
  return s;
}

// Calls the handlers on the nodes that hear about `self`'s contacts, its own and then its
// body's, while both colliders of the pair are still in the world.
template <class Live, class F>
void forEachListener(const Side& self, Live&& pairLive, F&& call) {
  for (Node* n : {self.own, self.bodyNode}) {
    if (!n) continue;
    // By index: a handler may add components to this node.
    for (std::size_t i = 0; i < n->components().size(); ++i) {
      if (!pairLive()) return;
      Component* c = n->components()[i].get();
      if (c->alive() && c->isActiveAndEnabled()) call(*c);
    }
  }
}

template <class Live>
void deliverSide(const ContactEvent& e, const Side& self, const Side& other,
                 const glm::vec3& normalTowardSelf, Live&& pairLive) {
  switch (e.kind) {
    case ContactEvent::Kind::TriggerEnter:
      forEachListener(self, pairLive, [&](Component& c) { c.onTriggerEnter(*other.collider); });
      break;
    case ContactEvent::Kind::TriggerExit:
      forEachListener(self, pairLive, [&](Component& c) { c.onTriggerExit(*other.collider); });
      break;
    case ContactEvent::Kind::CollisionEnter: {
      Collision collision;
      collision.collider = other.collider;
      collision.node = other.own;
      collision.rigidbodyNode = other.rigidbodyNode;
      collision.thisCollider = self.collider;
      collision.point = e.point;
      collision.normal = normalTowardSelf;
      forEachListener(self, pairLive, [&](Component& c) { c.onCollisionEnter(collision); });
      break;
    }
  }
}

}  // namespace

void deliver(const std::vector<ContactEvent>& events, const LiveColliders& live) {
  for (const ContactEvent& e : events) {
    // Handlers of earlier events may have switched either collider off since.
    auto pairLive = [&live, &e] { return live.contains(e.a) && live.contains(e.b); };
    if (!pairLive()) continue;
    const Side a = sideOf(*live.at(e.a));
    const Side b = sideOf(*live.at(e.b));
    deliverSide(e, a, b, e.normalTowardA, pairLive);
    deliverSide(e, b, a, -e.normalTowardA, pairLive);
  }
}

}  // namespace pounce::physics_detail

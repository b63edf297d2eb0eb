// A headless scene with a real physics world, helpers to place colliders in code, and a
// component that writes down every contact event it hears.
#pragma once

#include "engine/core/node.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/physics/physics.h"

#include <memory>
#include <string>
#include <vector>

namespace pounce::testing {

/// Writes "enter Other", "exit Other" and "hit Other" for each event, in the order heard.
class ContactLog : public Component {
  POUNCE_COMPONENT(ContactLog)
 public:
  std::vector<std::string> events;
  std::vector<Collision> hits;

  void onTriggerEnter(Collider& other) override {
    events.push_back("enter " + other.node().name());
  }
  void onTriggerExit(Collider& other) override { events.push_back("exit " + other.node().name()); }
  void onCollisionEnter(const Collision& c) override {
    events.push_back("hit " + c.node->name());
    hits.push_back(c);
  }
  static void reflect(Reflector<ContactLog>&) {}
};

struct PhysicsFixture {
  Services services;
  PhysicsWorld world;
  std::unique_ptr<Scene> scene;

  PhysicsFixture() {
    services.provide<PhysicsWorld>(&world);
    scene = std::make_unique<Scene>(services);
    scene->wake();
  }
  ~PhysicsFixture() { scene.reset(); }

  Node& node(const std::string& name, const glm::vec3& position, Node* parent = nullptr) {
    Node& n = scene->createNode(name, parent);
    n.setPosition(position);
    return n;
  }
  BoxCollider& box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                   bool trigger = false) {
    auto& b = node(name, position).addComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
  }
  /// A 40 x 1 x 40 floor whose top is at y = 0.
  BoxCollider& floor() { return box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
  CharacterController& character(const std::string& name, const glm::vec3& position) {
    return node(name, position).addComponent<CharacterController>();
  }
  ContactLog& log(Collider& c) { return c.node().addComponent<ContactLog>(); }

  /// Fixed steps of `dt` game seconds, then the end-of-frame removals.
  void step(int count = 1, double dt = 0.02) {
    for (int i = 0; i < count; ++i) {
      scene->runStarts();
      scene->runFixedUpdates();
      world.fixedStep(*scene, dt);
      scene->removeDestroyed();
    }
  }
};

}  // namespace pounce::testing

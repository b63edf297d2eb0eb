/*
 * Drives a character controller through a real frame loop against a floor, a trigger zone and a
 * wall, then checks how physics components appear to scene files. In the first test the loop
 * builds the scene through a callback, and the physics world joins it both as a service and as a
 * system. Contact logs on both sides record the events for the checks at the end. The second test
 * runs no frames: it assigns JSON to a reflected field and gathers the errors.
 */
#include "physics_fixture.h"

#include "engine/app/frame_loop.h"
#include "engine/core/registry.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// Walks its character controller along +x every frame, with gravity, as joystick steering does.
class Strider : public Component {
  POUNCE_COMPONENT(Strider)
 public:
  float vy = 0.0f;
  void update() override {
    auto* cc = getComponent<CharacterController>();
    const float dt = static_cast<float>(services().time.deltaTime);
    cc->move({3.0f * dt, 0, 0});
    // The reset comes before gravity is added, so a grounded character still presses down: at a dt
    // of 1/60, vy becomes -0.1635 and the move about -0.0027.
    if (cc->isGrounded() && vy < 0) vy = 0;
    vy -= 9.81f * dt;
    cc->move({0, vy * dt, 0});
  }
  static void reflect(Reflector<Strider>&) {}
};

TEST(PhysicsInTheFrameLoop, ACharacterMovedInUpdatesCrossesATriggerOnceAndStopsAtAWall) {
  // Declared before the loop, so it is destroyed after it; the loop holds a pointer to this world.
  PhysicsWorld world;
  FrameLoop loop([](Scene& scene, int) {
    Node& floor = scene.createNode("Floor");
    floor.setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {40, 1, 40};
    Node& zone = scene.createNode("Zone");
    zone.setPosition({2, 1, 0});
    auto& zoneBox = zone.addComponent<BoxCollider>();
    zoneBox.isTrigger = true;
    zone.addComponent<ContactLog>();
    Node& wall = scene.createNode("Wall");
    // The near face is at x = 6.0, half the box's width short of its centre.
    wall.setPosition({6.5f, 1, 0});
    wall.addComponent<BoxCollider>().size = {1, 2, 4};
    Node& cat = scene.createNode("Cat");
    cat.setPosition({0, 1.2f, 0});
    cat.addComponent<CharacterController>();
    cat.addComponent<Strider>();
    cat.addComponent<ContactLog>();
    return true;
  });
  loop.services().provide<PhysicsWorld>(&world);
  loop.addSystem(world);
  ASSERT_TRUE(loop.load(0));
  // Three seconds at 0.05 units a frame would carry the cat 9 units. It meets the wall after about
  // 110 frames and pushes against it for the rest, which must not log a second hit.
  for (int i = 0; i < 180; ++i) loop.frame(1.0 / 60.0);

  Scene& scene = *loop.scene();
  Node& cat = *scene.find("Cat");
  EXPECT_EQ(scene.find("Zone")->getComponent<ContactLog>()->events,
            (std::vector<std::string>{"enter Cat", "exit Cat"}));
  EXPECT_EQ(cat.getComponent<ContactLog>()->events,
            (std::vector<std::string>{"hit Floor", "enter Zone", "exit Zone", "hit Wall"}));
  EXPECT_NEAR(cat.position().x, 6.0f - 0.52f, 0.005f);
  EXPECT_TRUE(cat.getComponent<CharacterController>()->isGrounded());
}

// Collects the errors a scene value would report.
struct Errors : FieldContext {
  std::vector<std::string> seen;
  void error(std::string_view expected, std::string_view found) override {
    seen.push_back(std::string(expected) + " / " + std::string(found));
  }
  // The context's path and lookups play no part here: flags refer to no node, asset or prefab.
  void push(std::string_view) override {}
  void pop() override {}
  Node* resolveNode(std::string_view) override { return nullptr; }
  std::shared_ptr<void> loadAsset(std::type_index, std::string_view) override { return nullptr; }
  std::shared_ptr<const Prefab> loadPrefab(std::string_view) override { return nullptr; }
};

TEST(PhysicsInTheFrameLoop, SceneFilesNameTheComponentsAndSetConstraintsAsAnObjectOfFlags) {
  ComponentRegistry registry;
  registerPhysicsComponents(registry);
  EXPECT_EQ(registry.names(),
            "BoxCollider, CapsuleCollider, CharacterController, Rigidbody, SphereCollider");
  EXPECT_NE(typeInfoOf<BoxCollider>().field("isTrigger"), nullptr);
  EXPECT_EQ(typeInfoOf<CharacterController>().field("isTrigger"), nullptr)
      << "a controller is always solid";

  Rigidbody body;
  body.constraints.freezeRotationY = true;
  Errors errors;
  typeInfoOf<Rigidbody>()
      .field("constraints")
      ->assign(static_cast<Component*>(&body),
               nlohmann::json::parse(R"({"freezePositionX": true})"), errors);
  EXPECT_TRUE(errors.seen.empty());
  EXPECT_TRUE(body.constraints.freezePositionX);

  // An unknown key must give one error that names the real flags. The same collector is reused, so
  // the count of one relies on the first assignment having reported nothing.
  typeInfoOf<Rigidbody>()
      .field("constraints")
      ->assign(static_cast<Component*>(&body), nlohmann::json::parse(R"({"freezeX": true})"),
               errors);
  ASSERT_EQ(errors.seen.size(), 1u);
  EXPECT_NE(errors.seen[0].find("freezePositionX"), std::string::npos) << errors.seen[0];
}

}  // namespace
}  // namespace pounce::testing

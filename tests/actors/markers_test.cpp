// The markers that act on their own, over a real physics world: the door turns the camera to
// the bed when the cat passes, and only then; the ball settles on its line.
#include "actors/ball.h"
#include "actors/door.h"
#include "engine/physics/rigidbody.h"
#include "support/level_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

TEST(Door, TheCatPassingTurnsTheCameraToTheBedEachTime) {
  Node* bed = nullptr;
  Node* stranger = nullptr;
  LevelWorld w([&](Scene& s, LevelWorld&) {
    bed = &s.createNode("Bed");
    bed->setPosition({-6.0f, 0.0f, 8.0f});
    LevelWorld::triggerBox(s, "Doorway", {4.0f, 0.4f, 0.0f}).addComponent<Door>().bed.reset(bed);
    stranger = &s.createNode("Ball");
    stranger->setPosition({4.0f, 0.4f, 6.0f});
    stranger->addComponent<SphereCollider>().radius = 0.2f;
    stranger->addComponent<Rigidbody>().useGravity = false;
  });
  w.start();
  w.follow->startFollow = false;  // so that only the door turns it
  Node& camera = *w.scene().find("/Main Camera");
  const glm::quat before = camera.rotation();

  stranger->setPosition({4.0f, 0.4f, 0.0f});  // not the cat: nothing
  w.frames(3);
  EXPECT_EQ(camera.rotation(), before);
  EXPECT_TRUE(w.logLines().empty());

  const auto looksAtBed = [&] {
    const glm::vec3 toBed = glm::normalize(bed->position() - camera.position());
    return glm::dot(camera.forward(), toBed) > 0.999f;
  };
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    camera.setRotation(before);
    w.walkCatTo({4.0f, 0.0f, 0.0f}, 3);
    EXPECT_TRUE(looksAtBed());
    w.walkCatTo({0.0f, 0.0f, 0.0f}, 3);
  }
  const auto lines = w.logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "other Cat"), 2);
}

TEST(Ball, SettlesOnItsLineAndIsOnlyHeldAlongX) {
  Node* ball = nullptr;
  LevelWorld w([&](Scene& s, LevelWorld&) {
    Node& holder = s.createNode("Holder");
    holder.setPosition({1.0f, 0.0f, 0.0f});
    ball = &s.createNode("RopeBall", &holder);
    ball->setLocalPosition({-2.0f, 1.5f, 0.7f});
    ball->addComponent<SphereCollider>().radius = 0.15f;
    auto& body = ball->addComponent<Rigidbody>();
    body.useGravity = false;
    body.constraints.freezeRotationY = true;  // cleared by the ball
    ball->addComponent<Ball>();
  });
  w.frames(2);
  EXPECT_EQ(ball->localPosition(), glm::vec3(8.5f, 1.5f, 0.7f));
  RigidbodyConstraints onlyX;
  onlyX.freezePositionX = true;
  EXPECT_EQ(ball->getComponent<Rigidbody>()->constraints, onlyX);
}

}  // namespace
}  // namespace pounce::testing

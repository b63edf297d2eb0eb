// The scripted endings of two levels over a real physics world and animators: three jumps on
// the sleeping owner wake her and win; a paw on the rope catches the ball.
#include "actors/paws.h"
#include "engine/audio/audio_source.h"
#include "support/level_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

struct Bedroom {
  Node* owner = nullptr;
  Node* stomach = nullptr;
  Node* door = nullptr;  // where the cat walks once she is awake
};

LevelWorld bedroomWorld(Bedroom& b) {
  return LevelWorld([&b](Scene& s, LevelWorld& w) {
    b.owner = &s.createNode("Owner");
    b.owner->setPosition({3.0f, 0.0f, 0.0f});
    auto& anim = b.owner->addComponent<Animator>();
    anim.controller = triggerMachine({"Sleeping"}, {"shake"}, {"awake"}, 10.0f);
    b.owner->addComponent<AudioSource>();
    LevelWorld::triggerBox(s, "Area", {3.0f, 0.4f, 0.0f}, glm::vec3(1.5f), b.owner)
        .setTag("Sleeper");
    b.stomach = &s.createNode("Stomach");
    b.stomach->setPosition({3.0f, 0.6f, 0.0f});
    b.door = &s.createNode("Door");
    b.door->setPosition({3.0f, 0.0f, 3.0f});
    w.cat->stomachPos.reset(b.stomach);
    w.cat->endPos.reset(b.door);
    w.cat->useJoystick = true;
  });
}

TEST(WakeUp, ThreeJumpsOnTheOwnerWakeHerAndTheCatWalksOffToWin) {
  Bedroom b;
  LevelWorld w = bedroomWorld(b);
  w.start();
  w.walkCatTo({2.6f, 0.0f, 0.0f}, 3);
  ASSERT_TRUE(w.cat->jumpInput);
  auto& owner = *b.owner->getComponent<Animator>();

  // Each of the first two jumps lands on her stomach and makes her shake for 0.2 s.
  for (int jump = 1; jump <= 2; ++jump) {
    SCOPED_TRACE(jump);
    w.tap();
    EXPECT_EQ(w.cat->jumpCount, jump);
    EXPECT_TRUE(w.cat->jumpOnOwner);
    w.tap();  // taps during a jump are ignored
    EXPECT_EQ(w.cat->jumpCount, jump);
    bool shook = false;
    for (int i = 0; i < 60; ++i) {
      w.frames();
      shook = shook || owner.getBool("shake");
    }
    EXPECT_TRUE(shook);
    EXPECT_FALSE(owner.getBool("shake"));
    EXPECT_FALSE(w.cat->jumpOnOwner);
    EXPECT_LT(glm::distance(w.catNode->position(), b.stomach->position()), 0.1f);
    EXPECT_EQ(owner.currentStateName(), "Sleeping");
    EXPECT_TRUE(w.cat->jumpInput);
  }
  const auto grunts = [&] {
    const auto s = w.sounds();
    return std::count(s.begin(), s.end(), "Grunt");
  };
  EXPECT_EQ(grunts(), 2);

  w.tap();
  w.seconds(0.7);  // 0.4 on her stomach, then the 0.2 s shake
  EXPECT_FALSE(w.cat->jumpInput) << "awake: taps stop counting";
  EXPECT_EQ(owner.currentStateName(), "Sleeping");
  w.seconds(0.6);  // 0.6 after the shake she wakes
  EXPECT_EQ(owner.currentStateName(), "awake");
  EXPECT_FALSE(b.owner->getComponent<AudioSource>()->enabled());
  EXPECT_FALSE(w.tapPrompt->activeSelf());
  EXPECT_EQ(w.results("won"), 0);
  for (int i = 0; i < 600 && w.results("won") == 0; ++i) w.frames();
  EXPECT_EQ(w.results("won"), 1);
  EXPECT_LT(glm::distance(w.catNode->position(), b.door->position()), 0.1f);
  EXPECT_EQ(grunts(), 3);
}

TEST(RopeCatch, APawOnTheStringWinsAndTheCatGoesToTheBallASecondLater) {
  Node* rope = nullptr;
  Node* ball = nullptr;
  Node* paw = nullptr;
  Animator* ownerAnim = nullptr;
  LevelWorld w(
      [&](Scene& s, LevelWorld& cw) {
        ball = &s.createNode("Ball");
        ball->setPosition({0.0f, 0.0f, 2.0f});
        rope = &LevelWorld::triggerBox(s, "String", {4.0f, 1.0f, 0.0f}, {0.05f, 1.0f, 0.05f});
        rope->setTag("string");
        cw.cat->ropeBall.reset(ball);
        cw.cat->ropestring.reset(rope);
        ownerAnim = &s.createNode("Owner").addComponent<Animator>();
        ownerAnim->controller = triggerMachine({"Swinging"}, {}, {"stop"}, 10.0f);
        cw.cat->ownerAnim.reset(ownerAnim);
        paw = &LevelWorld::triggerBox(s, "Paw", {0.0f, 0.5f, 0.3f}, glm::vec3(0.1f), cw.catNode);
        paw->addComponent<Paws>();
      },
      {.levelNum = 7});
  w.start();
  paw->setPosition(rope->position());
  w.frames(3);
  EXPECT_TRUE(w.cat->ballCaught);
  EXPECT_FALSE(rope->activeSelf());
  EXPECT_EQ(ownerAnim->currentStateName(), "stop");
  EXPECT_EQ(w.results("won"), 1);
  const glm::vec3 caughtAt = w.catNode->position();
  w.seconds(0.9);
  EXPECT_EQ(w.catNode->position(), caughtAt) << "still, until a second has passed";
  w.seconds(1.0);
  EXPECT_LT(glm::distance(w.catNode->position(), ball->position()), 0.1f);

  w.cat->RopeCaught();  // a second catch does nothing
  w.frames();
  EXPECT_EQ(w.results("won"), 1);
}

}  // namespace
}  // namespace pounce::testing

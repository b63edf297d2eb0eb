// The dog of the chase, driven through the cat's dog zone and end zone over a real physics
// world: it sits until the chase starts, speeds up in steps, catches a slow cat, and wins the
// level when it reaches the end zone.
#include "actors/dog_distance.h"
#include "actors/level_markers.h"
#include "engine/ui/text.h"
#include "support/level_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

struct Chase {
  Dog* dog = nullptr;
  Node* startPos = nullptr;
  Node* endZone = nullptr;
};

/// A dog behind the cat, a dog zone under the cat, the run's start ahead, an end zone far
/// ahead. The dog's collider starts off, as the chase wants.
LevelWorld::Builder chaseScene(Chase& c, float catRunSpeed) {
  return [&c, catRunSpeed](Scene& s, LevelWorld& w) {
    Node& dogNode = LevelWorld::triggerBox(s, "Dog", {0.0f, 0.4f, -4.0f});
    dogNode.getComponent<BoxCollider>()->setEnabled(false);
    auto& anim = dogNode.addComponent<Animator>();
    anim.controller = triggerMachine({"Sit", "Run"}, {"isSitting", "isBarking", "isRunning"}, {});
    c.dog = &dogNode.addComponent<Dog>();
    c.dog->cat.reset(w.cat);
    w.cat->dogObject.reset(c.dog);
    c.startPos = &s.createNode("CatStart");
    c.startPos->setPosition({0.0f, 0.0f, 0.5f});
    w.cat->catStartPos.reset(c.startPos);
    LevelWorld::triggerBox(s, "DogZone", {0.0f, 0.4f, 0.0f}).addComponent<DogZone>();
    c.endZone = &LevelWorld::triggerBox(s, "EndZone", {0.0f, 0.4f, 40.0f}, glm::vec3(4.0f));
    Node& beyond = s.createNode("EndPos");  // the cat walks on through the zone
    beyond.setPosition({0.0f, 0.0f, 45.0f});
    c.endZone->addComponent<EndZone>().endpos.reset(&beyond);
    w.catNode->setPosition({0.0f, 0.0f, -1.5f});
    w.catNode->getComponent<ForwardMovement>()->speed = catRunSpeed;
  };
}

LevelWorld chaseWorld(Chase& c, float catRunSpeed) {
  return LevelWorld(chaseScene(c, catRunSpeed), {.levelNum = 3});
}

TEST(DogChase, SitsThenChasesFasterInStepsAndCatchesASlowCat) {
  Chase c;
  LevelWorld w = chaseWorld(c, 4.0f);
  w.start();
  ASSERT_TRUE(c.dog->anim->getBool("isSitting"));
  const glm::vec3 dogStart = c.dog->node().position();
  w.walkCatTo({0.0f, 0.0f, 0.0f}, 3);  // into the dog zone
  EXPECT_TRUE(c.dog->anim->getBool("isBarking"));

  struct Step {
    double at;  ///< seconds after the entry
    float speed;
    bool follows, colliderOn, running;
  };
  // By 4.4 s the dog has run onto the cat, but its collider is still off.
  const Step steps[] = {{2.4, 10.0f, false, false, false},
                        {2.6, 11.0f, true, false, false},
                        {3.6, 15.0f, true, false, true},
                        {4.4, 15.0f, true, false, true}};
  double now = 0.05;
  for (const Step& step : steps) {
    w.seconds(step.at - now);
    now = step.at;
    SCOPED_TRACE(step.at);
    EXPECT_EQ(c.dog->speed, step.speed);
    EXPECT_EQ(c.dog->isFollow, step.follows);
    EXPECT_EQ(c.dog->getComponent<BoxCollider>()->enabled(), step.colliderOn);
    EXPECT_EQ(w.catNode->getComponent<ForwardMovement>()->enabled(), step.running);
    if (!step.follows) {
      EXPECT_EQ(c.dog->node().position(), dogStart) << "sitting still";
    }
  }
  EXPECT_TRUE(c.dog->anim->getBool("isRunning"));
  EXPECT_FALSE(c.dog->anim->getBool("isSitting"));
  EXPECT_LT(glm::distance(c.dog->node().position(), w.catNode->position()), 0.6f);
  EXPECT_EQ(w.results("lost"), 0);

  w.seconds(0.2);
  EXPECT_EQ(c.dog->speed, 19.0f);
  EXPECT_TRUE(c.dog->getComponent<BoxCollider>()->enabled());
  EXPECT_EQ(w.results("lost"), 1) << "caught as soon as its collider is on";
  EXPECT_FALSE(c.dog->isFollow);
  EXPECT_FALSE(c.dog->anim->getBool("isRunning"));
  const glm::vec3 caughtAt = c.dog->node().position();
  w.seconds(0.5);
  EXPECT_EQ(c.dog->node().position(), caughtAt) << "a dog that caught the cat stays put";
}

TEST(DogChase, TheCatInTheEndZoneSendsTheDogThereAndItsArrivalWins) {
  Chase c;
  LevelWorld w = chaseWorld(c, 20.0f);
  w.start();
  w.walkCatTo({0.0f, 0.0f, 0.0f}, 3);
  w.seconds(5.0);
  ASSERT_EQ(c.dog->speed, 19.0f);
  // The cat runs at 20 and outruns the dog to the end zone 40 ahead.
  for (int i = 0; i < 600 && c.dog->speed != 25.0f; ++i) w.frames();
  ASSERT_EQ(c.dog->speed, 25.0f);
  EXPECT_EQ(c.dog->target.get(), c.endZone);
  EXPECT_EQ(w.results("lost"), 0);
  for (int i = 0; i < 600 && w.results("won") == 0; ++i) w.frames();
  EXPECT_EQ(w.results("won"), 1);
  EXPECT_FALSE(c.dog->isFollow);
  EXPECT_TRUE(c.dog->anim->getBool("isBarking"));
}

TEST(DogChase, ADogCloserThanAStepStopsOnItsTarget) {
  Dog* dog = nullptr;
  Node* spot = nullptr;
  LevelWorld w([&](Scene& s, LevelWorld& cw) {
    spot = &s.createNode("Spot");
    spot->setPosition({3.0f, 0.0f, 3.05f});
    dog = &s.createNode("Dog").addComponent<Dog>();
    dog->node().setPosition({3.0f, 0.0f, 3.0f});
    dog->cat.reset(cw.cat);
  });
  w.start();
  dog->SetTarget(spot);
  dog->SetSpeed(30.0f);
  const glm::vec3 sitting = dog->node().position();
  w.frames();
  EXPECT_EQ(dog->node().position(), sitting) << "before FollowCat it never moves";
  dog->FollowCat(true);
  w.frames();
  EXPECT_EQ(dog->node().position(), spot->position());
  dog->FollowCat(false);
  const auto sounds = w.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Dog"), 2) << "both calls bark";
}

// The gap shown to the player is the dog's, only while it chases.
TEST(DogChase, TheDistanceShowsWhileTheDogChasesAndHidesWhenTheLevelEnds) {
  Chase c;
  DogDistance* marker = nullptr;
  Text* label = nullptr;
  LevelWorld w(
      [&](Scene& s, LevelWorld& lw) {
        chaseScene(c, 4.0f)(s, lw);
        Node& panel = s.createNode("DogBehind");
        label = &panel.addComponent<Text>();
        marker = &s.createNode("Marker").addComponent<DogDistance>();
        marker->dog.reset(c.dog);
        marker->panel.reset(&panel);
        marker->label.reset(label);
      },
      {.levelNum = 3});
  w.start();
  EXPECT_FALSE(marker->panel->activeSelf()) << "no chase yet";
  c.dog->FollowCat(true);
  w.frames(2);
  ASSERT_TRUE(marker->panel->activeSelf());
  const auto gap = static_cast<long>(
      std::lround(glm::distance(c.dog->node().position(), w.catNode->position())));
  EXPECT_EQ(label->text, "DOG " + std::to_string(gap) + " m BEHIND");
  GameManager::Instance->GameFailed();
  w.frames(1);
  EXPECT_FALSE(marker->panel->activeSelf()) << "the level is over";
}

}  // namespace
}  // namespace pounce::testing

// The paws' strikes on a person's legs over a real physics world: counted hits, the cut marks
// on each side, and the fifth hit's win; strikes that do not count.
#include "actors/paws.h"
#include "support/level_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// Pointers into the scene, filled in by the builder in personWorld. The builder captures the
// struct by reference, so each test declares it before the world.
struct Person {
  Node* legL = nullptr;
  Node* legR = nullptr;
  Node* legMid = nullptr;
  Node* paw = nullptr;
  Paws* paws = nullptr;
  Animator* anim = nullptr;
};

LevelWorld personWorld(Person& p) {
  return LevelWorld(
      [&p](Scene& s, LevelWorld& w) {
        Node& person = s.createNode("Person");
        person.setPosition({6.0f, 0.0f, 0.0f});
        p.anim = &person.addComponent<Animator>();
        p.anim->controller = triggerMachine({"Standing"}, {}, {"Hit"});
        // Relies on triggerMachine putting the state of the trigger last. The name matters because
        // a test below plays this state directly.
        p.anim->controller->states.back().name = "JostledPassenger";  // "Hit" leads there
        auto leg = [&](const char* name, float x) {
          Node& n =
              LevelWorld::triggerBox(s, name, {0.0f, 0.4f, 0.0f}, {0.15f, 0.8f, 0.15f}, &person);
          // The x offset from the person decides the side: the log reads "Left -0.3" for one leg
          // and "Right 0.3" for the other.
          n.setLocalPosition({x, 0.4f, 0.0f});
          n.setTag("Legs");
          return &n;
        };
        p.legL = leg("LegL", -0.3f);
        p.legR = leg("LegR", 0.3f);
        p.legMid = leg("LegMid", 0.0f);
        // Set 2 units off along z so that a strike at either side leg does not meet this one too.
        p.legMid->setLocalPosition({0.0f, 0.4f, 2.0f});
        p.paw = &LevelWorld::triggerBox(s, "Paw", {0.0f, 0.3f, 0.4f}, glm::vec3(0.1f), w.catNode);
        p.paws = &p.paw->addComponent<Paws>();
        p.paws->legcutL = std::make_shared<Material>();
        p.paws->legcutR = std::make_shared<Material>();
        // The alpha starts above zero on purpose: the tests that then read 0 show that the start
        // clears the cut.
        p.paws->legcutL->setColor({0.8f, 0.1f, 0.1f, 0.7f});
        p.paws->legcutR->setColor({0.8f, 0.1f, 0.1f, 0.7f});
      },
      {.levelNum = 2});
}

/// The paw meets the leg, then comes away again.
void strike(LevelWorld& w, Person& p, Node& leg) {
  // Frames run both at the leg and away from it, so that the physics world sees the paw enter and
  // leave. Without the second half, a later strike at the same leg would begin already inside it.
  p.paw->setPosition(leg.position());
  w.frames(3);
  p.paw->setPosition({0.0f, 0.3f, 0.4f});
  w.frames(3);
}

TEST(Paws, FiveCountedHitsWinAndDeepenTheCutOnTheSideStruck) {
  Person p;
  LevelWorld w = personWorld(p);
  w.start();
  EXPECT_EQ(p.paws->legcutL->color(), glm::vec4(0.8f, 0.1f, 0.1f, 0.0f)) << "start: no cut";
  w.cat->animaname = "Attack_Left";
  Node* order[] = {p.legL, p.legR, p.legL, p.legR, p.legL};
  for (int i = 0; i < 5; ++i) {
    // Read before the strike, so it shows that none of the first four hits wins.
    EXPECT_EQ(w.results("won"), 0) << i;
    strike(w, p, *order[i]);
    EXPECT_EQ(p.paws->hitCount, i + 1);
    // A hit on a person who still staggers does not count, so the next strike has to wait.
    w.seconds(0.6);  // the jostle passes
    // Names the attack for the leg struck next: after i = 0 it is Attack_Right, for legR.
    w.cat->animaname = i % 2 ? "Attack_Left" : "Attack_Right";
  }
  EXPECT_EQ(w.results("won"), 1);
  // Each hit adds 0.33 to the alpha of its side: three on the left make 0.99 and two on the right
  // 0.66.
  EXPECT_NEAR(p.paws->legcutL->color().a, 0.99f, 1e-5f);
  EXPECT_NEAR(p.paws->legcutR->color().a, 0.66f, 1e-5f);
  EXPECT_FLOAT_EQ(p.paws->legcutL->color().r, 0.8f);
  const auto lines = w.logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Left -0.3"), 3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Right 0.3"), 2);
  const auto sounds = w.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Grunt"), 5);

  strike(w, p, *p.legR);  // a sixth counted hit finds the level already won
  EXPECT_EQ(w.results("won"), 1);
}

TEST(Paws, ASwipeThatMeetsBothLegsInOneStepCountsOneHit) {
  Person p;
  LevelWorld w = personWorld(p);
  w.start();
  p.legL->setLocalPosition({-0.06f, 0.4f, 0.0f});  // close enough for one paw to touch both
  p.legR->setLocalPosition({0.06f, 0.4f, 0.0f});
  w.frames();
  w.cat->animaname = "Attack_Left";
  // The point midway between the legs, in the person's space; with the person at x = 6 it is (6,
  // 0.4, 0) in the world.
  p.paw->setPosition(p.legL->parent()->transformPoint({0.0f, 0.4f, 0.0f}));
  w.frames(3);
  EXPECT_EQ(p.paws->hitCount, 1);
  const auto sounds = w.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Grunt"), 1);
}

TEST(Paws, StrikesThatDoNotCount) {
  struct Case {
    const char* name;
    const char* animaname;
    bool jostled;  ///< the person still staggers from a hit
  };
  for (const Case& c :
       {Case{"no strike started", "", false}, Case{"person jostled", "Attack_Right", true}}) {
    SCOPED_TRACE(c.name);
    Person p;
    LevelWorld w = personWorld(p);
    w.start();
    if (c.jostled) {
      // Played directly instead of through a hit, so that hitCount is still 0 when the strike
      // comes.
      p.anim->play("JostledPassenger");
      w.frames();
    }
    w.cat->animaname = c.animaname;
    strike(w, p, *p.legR);
    EXPECT_EQ(p.paws->hitCount, 0);
    EXPECT_EQ(p.paws->legcutR->color().a, 0.0f);
    const auto sounds = w.sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Grunt"), 0);
  }
}

TEST(Paws, ALegStraightBelowItsPersonCountsButCutsNeitherSide) {
  Person p;
  LevelWorld w = personWorld(p);
  w.start();
  w.cat->animaname = "Attack_Left";
  strike(w, p, *p.legMid);
  EXPECT_EQ(p.paws->hitCount, 1);
  // At x = 0 the leg is on neither side, although the attack is named Attack_Left: the leg's place
  // picks the cut, not the attack's name.
  EXPECT_EQ(p.paws->legcutL->color().a, 0.0f);
  EXPECT_EQ(p.paws->legcutR->color().a, 0.0f);
}

}  // namespace
}  // namespace pounce::testing

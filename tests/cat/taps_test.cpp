// Tap control: leg strikes by screen ray, the nine-tap feeding, the jump-catch and the fall.
#include "cat/cat_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

/// A person's two legs in front of the camera, at x -0.3 and 0.3 under their parent.
void addLegs(Scene& scene, CatController&) {
  Node& person = scene.createNode("Person");
  person.setPosition({0.0f, 0.5f, 1.5f});
  for (const float x : {-0.3f, 0.3f}) {
    Node& leg = scene.createNode(x < 0 ? "LegL" : "LegR", &person);
    leg.setTag("Legs");
    leg.setLocalPosition({x, 0.0f, 0.0f});
    leg.addComponent<BoxCollider>().size = {0.2f, 1.0f, 0.2f};
  }
}

glm::vec2 onScreen(CatWorld& w, const char* path) {
  const glm::vec3 p = Camera::main(w.scene())->worldToScreenPoint(w.scene().find(path)->position());
  return {p.x, p.y};
}

TEST(TapTest, ATapOnALegStrikesWithThePawOnItsSide) {
  struct Case {
    const char* leg;
    const char* strike;
    const char* blockedBy;  ///< the strike playing already, which stops a new one
  };
  for (const Case c : {Case{"/Person/LegL", "Attack_Left", "Attack_Left"},
                       Case{"/Person/LegR", "Attack_Right", "Attack_Right"}}) {
    SCOPED_TRACE(c.leg);
    CatWorld w({.useJoystick = false, .useTap = true, .extra = addLegs});
    w.tap(onScreen(w, c.leg));
    EXPECT_EQ(w.cat().animaname, c.strike);
    EXPECT_EQ(w.state(), c.strike);
    w.frames(1);
    EXPECT_TRUE((std::string(c.strike) == "Attack_Left" ? w.cat().Lpaw : w.cat().Rpaw)->enabled());

    // The same side again while its strike plays: no new strike; the other side is free.
    w.cat().animaname = "";
    w.tap(onScreen(w, c.leg));
    EXPECT_EQ(w.cat().animaname, "");
    const char* other = std::string(c.leg) == "/Person/LegL" ? "/Person/LegR" : "/Person/LegL";
    w.tap(onScreen(w, other));
    EXPECT_NE(w.cat().animaname, "");
    EXPECT_NE(w.cat().animaname, c.blockedBy);
  }
}

TEST(TapTest, TapsMissingALegOrAfterTheLevelEndedStrikeNothing) {
  CatWorld w({.useJoystick = false, .useTap = true, .extra = addLegs});
  w.tap({5.0f, 5.0f});  // the floor's corner
  EXPECT_EQ(w.cat().animaname, "");
  w.game().gameEnd = true;
  w.game().gameStart = true;
  w.tap(onScreen(w, "/Person/LegR"));
  EXPECT_EQ(w.cat().animaname, "");
}

struct Feeding {
  static void build(Scene& scene, CatController& cat) {
    Node& owner = scene.createNode("Owner");
    auto& animator = owner.addComponent<Animator>();
    animator.controller = ownerMachine();
    cat.ownerAnim.reset(&animator);
    Node& bowl = scene.createNode("Bowl");
    bowl.setPosition({1.0f, 0.0f, 1.0f});
    scene.createNode("Food", &bowl).setLocalScale(glm::vec3(0.01f));
    cat.foodBowl.reset(&bowl);
  }
};

TEST(TapTest, NineCountedTapsMakeTheOwnerPourAndTheCatEatsAndWins) {
  CatWorld w({.levelNum = 6, .useJoystick = false, .useTap = true, .extra = Feeding::build});
  // A second tap within the same stay in "Idle_1" does not count.
  w.tap({500, 500});
  w.tap({500, 500});
  EXPECT_EQ(w.cat().tapCount, 1);
  w.seconds(1.0);
  for (int i = 2; i <= 8; ++i) {
    w.tap({500, 500});
    w.seconds(1.0);
  }
  EXPECT_EQ(w.cat().tapCount, 8);
  EXPECT_EQ(w.scene().find("/Owner")->getComponent<Animator>()->currentStateName(), "Sit");
  w.tap({500, 500});
  EXPECT_EQ(w.cat().tapCount, 9);
  EXPECT_EQ(w.cat().anim->getInteger("TapCount"), 0) << "reset at once by the feeding";
  w.frames(1);
  EXPECT_EQ(w.scene().find("/Owner")->getComponent<Animator>()->currentStateName(), "GiveFood");
  w.seconds(1.6);
  EXPECT_EQ(w.scene().find("/Bowl/Food")->localScale(), glm::vec3(1.0f)) << "the food shows";
  EXPECT_TRUE(w.results().empty());
  w.seconds(2.5);  // at 3 s the cat eats and walks to the bowl, 1.4 units at 2 units/s
  EXPECT_EQ(w.state(), "Eat");
  EXPECT_EQ(w.results(), std::vector<std::string>{"won"});
  EXPECT_LT(glm::distance(w.catNode().position(), glm::vec3(1.0f, 0.0f, 1.0f)), 0.1f);
}

TEST(TapTest, TheFirstJumpCatchTapOnlyCountsAndLaterOnesLeapFromIdle) {
  CatWorld w({.levelNum = 7, .useJoystick = false, .useTap = true});
  w.tap({500, 500});
  EXPECT_EQ(w.cat().catchJumpCount, 1);
  EXPECT_EQ(w.state(), "Idle_1");
  w.tap({500, 500});
  EXPECT_EQ(w.state(), "Jump_F 1");
  EXPECT_FALSE(w.cat().anim->getBool("continue"));
}

TEST(TapTest, TheFallStopsSteeringUntilTheCatArrives) {
  CatWorld w({.extra = [](Scene& scene, CatController& cat) {
    Node& spot = scene.createNode("FallPos");
    spot.setPosition({1.0f, 0.02f, 0.0f});
    cat.fallPos.reset(&spot);
  }});
  w.cat().FallOnTAp();
  EXPECT_FALSE(w.cat().useJoystick);
  w.frames(1);
  EXPECT_EQ(w.state(), "Fall");
  w.seconds(0.25);
  EXPECT_EQ(w.catNode().position().x, 0.0f) << "nothing for 0.3 s";
  w.seconds(0.6);
  EXPECT_TRUE(w.cat().useJoystick);
  EXPECT_TRUE(w.cat().charController->enabled());
  EXPECT_LT(glm::distance(w.catNode().position(), glm::vec3(1.0f, 0.02f, 0.0f)), 0.5f);

  // Hidden, the cat does not fall.
  w.cat().useJoystick = true;
  w.catNode().setActive(false);
  w.cat().FallOnTAp();
  EXPECT_TRUE(w.cat().useJoystick);
}

}  // namespace
}  // namespace pounce::testing

// The cat's reactions to what it runs into, over a real physics world: each trigger row as a
// case of the table, one trigger that sets off two rows, the owner's area left again, and an
// obstacle's stumble.
#include "actors/cat_obstacle.h"
#include "actors/level_markers.h"
#include "actors/mouse.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "support/level_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace pounce::testing {
namespace {

const glm::vec3 kAway{5.0f, 0.4f, 0.0f};  // where each case puts its trigger

// One row of the table. TriggerRow calls place while the world is being built, walks the cat onto
// the trigger, lets `after` seconds pass and then calls check. The functions in kRows capture
// nothing, so a check reaches the helper nodes its place made only through the world, the
// trigger's own components or the names of its children.
struct RowCase {
  const char* name;
  int levelNum;
  /// Builds the trigger at kAway (and whatever it needs); returns the trigger's node.
  std::function<Node&(Scene&, LevelWorld&)> place;
  double after;  ///< seconds to run after the entry before `check`
  std::function<void(LevelWorld&, Node& trigger)> check;
};

// Returns the node it was given, so a tagged trigger can be built and returned in one expression.
Node& withTag(Node& n, const char* tag) {
  n.setTag(tag);
  return n;
}

// Links the two both ways: the dog gets its cat, and the cat gets the dog as dogObject, which the
// end zone and dog zone checks read back. The box carries no tag, so the Dog component is what
// marks it.
Dog& addDog(Scene& s, LevelWorld& w, glm::vec3 at) {
  Node& node = LevelWorld::triggerBox(s, "Dog", at);
  auto& anim = node.addComponent<Animator>();
  anim.controller = triggerMachine({"Sit", "Run"}, {"isSitting", "isBarking", "isRunning"}, {});
  auto& dog = node.addComponent<Dog>();
  dog.cat.reset(w.cat);
  w.cat->dogObject.reset(&dog);
  return dog;
}

const RowCase kRows[] = {
    {"CarStartsItsAnimation", 1,
     [](Scene& s, LevelWorld&) -> Node& {
       Node& car = withTag(LevelWorld::triggerBox(s, "Car", kAway), "car");
       // Starts disabled, so finding it enabled later shows that the entry switched it on.
       car.addComponent<Animation>().setEnabled(false);
       return car;
     },
     0.1, [](LevelWorld&, Node& car) { EXPECT_TRUE(car.getComponent<Animation>()->enabled()); }},

    {"BreakableCountsDown", 4,
     [](Scene& s, LevelWorld&) -> Node& {
       Node& vase = withTag(LevelWorld::triggerBox(s, "Vase", kAway), "Breakable");
       vase.addComponent<Breakable>();
       return vase;
     },
     0.1,
     [](LevelWorld& w, Node& vase) {
       EXPECT_TRUE(vase.getComponent<Breakable>()->isBroke);
       // One less than the 9 an untouched counter shows in
       // TaggedObjectsWithoutTheirMarkerAreIgnored.
       EXPECT_EQ(w.cat->breakCounter, 8);
       EXPECT_EQ(w.countText->text, "8");
       EXPECT_EQ(w.hapticCount("tick"), 1);
     }},

    {"HouseWins", 5,
     [](Scene& s, LevelWorld& w) -> Node& {
       // Set beforehand, so that finding it false afterwards shows the win cleared it.
       w.catAnim->setBool("run2", true);
       return withTag(LevelWorld::triggerBox(s, "Home", kAway), "House");
     },
     0.1,
     [](LevelWorld& w, Node&) {
       EXPECT_EQ(w.results("won"), 1);
       EXPECT_FALSE(w.catAnim->getBool("run2"));
     }},

    {"JumpZoneJumpsAfterASecond", 1,
     [](Scene& s, LevelWorld& w) -> Node& {
       Node& zone = LevelWorld::triggerBox(s, "JumpZone", kAway);
       Node& shelf = s.createNode("Shelf");
       shelf.setPosition(kAway + glm::vec3(0.0f, 1.5f, 2.0f));
       Node& board = s.createNode("Board");  // something to land on: steering resumes after
       // The board's centre is 0.25 below the shelf and its height is 0.5, so its top is level
       // with the shelf point: 1.65 + 0.25 = 1.9. The cat therefore comes to rest where it was
       // sent.
       board.setPosition(shelf.position() - glm::vec3(0.0f, 0.25f, 0.0f));
       board.addComponent<BoxCollider>().size = glm::vec3(1.0f, 0.5f, 1.0f);
       auto& marker = zone.addComponent<JumpZone>();
       // With this flag the entry itself starts the jump.
       // JumpZoneWithoutTouchJumpWaitsForThePlayer covers the same zone without it.
       marker.onTouchJump = true;
       marker.jumpPos.reset(&shelf);
       w.cat->useJoystick = true;
       return zone;
     },
     2.0,
     [](LevelWorld& w, Node& zone) {
       const Node* shelf = zone.getComponent<JumpZone>()->jumpPos.get();
       EXPECT_EQ(w.cat->jumptoPos.get(), shelf);
       EXPECT_LT(glm::distance(w.catNode->position(), shelf->position()), 0.5f);
       EXPECT_EQ(w.cat->speed, 5.0f);  // the jump's arrival sets it
       EXPECT_EQ(w.hapticCount("default"), 1);
     }},

    {"AttackZoneSwitchesToTaps", 2,
     [](Scene& s, LevelWorld& w) -> Node& {
       Node& joystick = s.createNode("Joystick");
       // The cat needs a stick of its own here, because the check looks at whether that stick's
       // node was hidden.
       w.cat->joystick.reset(&joystick.addComponent<Joystick>());
       w.cat->useJoystick = true;
       // node() leads back from the new component to the box that carries it, which is the trigger
       // the row must return.
       return LevelWorld::triggerBox(s, "AttackZone", kAway).addComponent<AttackZone>().node();
     },
     1.0,
     [](LevelWorld& w, Node& zone) {
       EXPECT_TRUE(w.cat->useTap);
       EXPECT_FALSE(w.cat->useJoystick);
       EXPECT_FALSE(w.cat->joystick->node().activeSelf());
       EXPECT_FALSE(zone.activeSelf());
     }},

    {"EndTriggerWalksToTheEndAndWins", 3,
     [](Scene& s, LevelWorld& w) -> Node& {
       Node& trigger = withTag(LevelWorld::triggerBox(s, "EndTrigger", kAway), "endTrigger");
       Node& end = s.createNode("End");
       // This is (5, 0, 1), one unit from where the cat enters, so the second given to the row
       // covers the walk and the win.
       end.setPosition(kAway + glm::vec3(0.0f, -0.4f, 1.0f));
       trigger.addComponent<EndTrigger>().endzone.reset(&end);
       // Switched on by hand, so the check can tell that the entry stopped the forward run before
       // the walk to the end.
       w.catNode->getComponent<ForwardMovement>()->setEnabled(true);
       return trigger;
     },
     1.0,
     [](LevelWorld& w, Node& trigger) {
       EXPECT_FALSE(w.catNode->getComponent<ForwardMovement>()->enabled());
       EXPECT_FALSE(w.catNode->getComponent<SwerveMovement>()->enabled());
       const Node* end = trigger.getComponent<EndTrigger>()->endzone.get();
       EXPECT_LT(glm::distance(w.catNode->position(), end->position()), 0.1f);
       EXPECT_EQ(w.results("won"), 1);
     }},

    {"EndZoneSendsTheDogAndClosesTheDoor", 3,
     [](Scene& s, LevelWorld& w) -> Node& {
       // The dog waits ten units from the zone, so what the cat enters at kAway is the zone and
       // not the dog, whose touch would lose the level.
       addDog(s, w, {-5.0f, 0.4f, 0.0f});
       Node& zone = LevelWorld::triggerBox(s, "EndZone", kAway);
       Node& door = s.createNode("Door");
       door.addComponent<Animation>().setEnabled(false);
       Node& end = s.createNode("EndPos");
       end.setPosition(kAway + glm::vec3(0.0f, -0.4f, 0.5f));
       auto& marker = zone.addComponent<EndZone>();
       marker.endpos.reset(&end);
       marker.door.reset(&door);
       return zone;
     },
     0.5,
     [](LevelWorld& w, Node& zone) {
       EXPECT_FALSE(w.follow->startFollow);
       EXPECT_EQ(w.cat->dogObject->target.get(), &zone);
       EXPECT_EQ(w.cat->dogObject->speed, 25.0f);
       EXPECT_TRUE(w.catAnim->getBool("walk"));
       EXPECT_EQ(w.cat->endzone.get(), zone.getComponent<EndZone>());
       const Node* door = zone.getComponent<EndZone>()->door.get();
       EXPECT_FALSE(door->getComponent<Animation>()->enabled()) << "closes after a second";
       // The row has already run 0.5 s, so this brings the total to 1.1 s, just past the second
       // the door waits. The two checks around it pin the delay from both sides.
       w.seconds(0.6);
       EXPECT_TRUE(door->getComponent<Animation>()->enabled());
       EXPECT_EQ(w.results("won"), 0) << "the dog's arrival wins, not the cat's";
     }},

    {"DogZoneStartsTheChase", 3,
     [](Scene& s, LevelWorld& w) -> Node& {
       addDog(s, w, {-5.0f, 0.4f, 0.0f});
       Node& walls = s.createNode("Boundaries");
       w.cat->boundaries.reset(&walls);
       w.cat->useJoystick = true;
       Node& joystick = s.createNode("Joystick");
       w.cat->joystick.reset(&joystick.addComponent<Joystick>());
       return LevelWorld::triggerBox(s, "DogZone", kAway).addComponent<DogZone>().node();
     },
     1.2,
     [](LevelWorld& w, Node& zone) {
       EXPECT_FALSE(zone.activeSelf());
       EXPECT_FALSE(w.cat->boundaries->activeSelf());
       EXPECT_FALSE(w.cat->useJoystick);
       EXPECT_FALSE(w.cat->joystick->node().activeSelf()) << "steered by drags, not the stick";
       EXPECT_TRUE(w.catAnim->getBool("run"));
       EXPECT_TRUE(w.cat->dogObject->anim->getBool("isBarking"));
       // Kept in a local so that begin and end belong to the same list.
       const auto sounds = w.sounds();
       EXPECT_NE(std::find(sounds.begin(), sounds.end(), "scream"), sounds.end());
     }},

    {"SleeperTurnsTapsIntoJumps", 5,
     [](Scene& s, LevelWorld&) -> Node& {
       return withTag(LevelWorld::triggerBox(s, "Owner", kAway), "Sleeper");
     },
     0.1,
     [](LevelWorld& w, Node& owner) {
       EXPECT_TRUE(w.cat->jumpInput);
       EXPECT_TRUE(w.tapPrompt->activeSelf());
       EXPECT_EQ(&w.cat->woman->node(), &owner);
     }},

    {"DogLoses", 3,
     [](Scene& s, LevelWorld& w) -> Node& {
       // Here the dog itself is the trigger, so it stands at kAway instead of across the floor.
       Dog& dog = addDog(s, w, kAway);
       // Puts the dog in mid-chase, so that the check can see the chase being called off.
       dog.isFollow = true;
       w.catNode->getComponent<ForwardMovement>()->setEnabled(true);
       return dog.node();
     },
     0.1,
     [](LevelWorld& w, Node& dog) {
       EXPECT_EQ(w.results("lost"), 1);
       EXPECT_FALSE(dog.getComponent<Dog>()->isFollow);
       EXPECT_FALSE(dog.getComponent<Animator>()->getBool("isRunning"));
       EXPECT_FALSE(w.catNode->getComponent<ForwardMovement>()->move);
       EXPECT_EQ(w.catAnim->currentStateName(), "dead");
     }},

    {"MouseIsCaughtAndKilled", 1,
     [](Scene& s, LevelWorld& w) -> Node& {
       Node& mouse = LevelWorld::triggerBox(s, "Mouse", kAway, glm::vec3(0.3f));
       Node& face = s.createNode("Face", &mouse);
       face.setLocalPosition({0.0f, 0.0f, 0.2f});
       // The animator sits on a child and not on the mouse's own node, so the check has to look it
       // up by the name "Model".
       auto& anim = s.createNode("Model", &mouse).addComponent<Animator>();
       anim.controller = triggerMachine({"Alive"}, {}, {"Dead"}, 5.0f);
       mouse.addComponent<AudioSource>();
       w.cat->mouse.reset(&mouse.addComponent<Mouse>());
       w.cat->useJoystick = true;
       return mouse;
     },
     0.1,
     [](LevelWorld& w, Node& mouse) {
       EXPECT_FALSE(w.cat->useJoystick);
       EXPECT_EQ(w.cat->speed, 2.0f);
       EXPECT_EQ(w.cat->rotspeed, 0.0f);
       EXPECT_FALSE(mouse.getComponent<BoxCollider>()->enabled());
       // Being caught is not yet a win: at 0.1 s only the controls and the mouse's collider have
       // changed.
       EXPECT_EQ(w.results("won"), 0);
       // Together with the row's 0.1 s this makes 3.3 s, just past the end of the kill.
       w.seconds(3.2);
       EXPECT_EQ(w.results("won"), 1) << "the kill takes 3.2 seconds";
       EXPECT_EQ(mouse.find("Model")->getComponent<Animator>()->currentStateName(), "Dead");
     }},
};

class TriggerRow : public ::testing::TestWithParam<RowCase> {};

// Runs one row from a fresh world. A check may run the world further itself, as the end zone and
// mouse rows do, so `after` is only the time to its first look.
TEST_P(TriggerRow, EnteringItHasItsEffects) {
  const RowCase& row = GetParam();
  // Declared before the world because the builder writes to it through a reference. It is null
  // until the builder has run.
  Node* trigger = nullptr;
  LevelWorld w([&](Scene& s, LevelWorld& self) { trigger = &row.place(s, self); },
               {.levelNum = row.levelNum});
  w.start();
  // Takes 0.4 off the trigger's height, so the cat arrives at (5, 0, 0) on the floor inside the
  // box.
  w.walkCatTo(kAway + glm::vec3(0.0f, -0.4f, 0.0f), 3);
  w.seconds(row.after);
  row.check(w, *trigger);
}

// The row names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, TriggerRow, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The end point tells which walk survived: Far is about 3.2 units from Near, so standing within
// 0.1 of Near means that the second walk replaced the first. The missing win shows that the first
// never arrived. The EndZone has no door here, and its walk must still run.
TEST(TriggerRows, OneObjectCanSetOffTwoRows) {
  // Tagged "endTrigger" and carrying an EndZone: row 6 starts a walk that wins on arrival,
  // row 7 stops it at once and starts its own walk, which does not win.
  Node* end = nullptr;
  Node* endPos = nullptr;
  LevelWorld w([&](Scene& s, LevelWorld&) {
    Node& both = withTag(LevelWorld::triggerBox(s, "Both", kAway), "endTrigger");
    end = &s.createNode("Far");
    end->setPosition(kAway + glm::vec3(0.0f, 0.0f, 3.0f));
    endPos = &s.createNode("Near");
    endPos->setPosition(kAway + glm::vec3(1.0f, -0.4f, 0.0f));
    both.addComponent<EndTrigger>().endzone.reset(end);
    both.addComponent<EndZone>().endpos.reset(endPos);
  });
  w.start();
  w.walkCatTo(kAway + glm::vec3(0.0f, -0.4f, 0.0f), 3);
  w.seconds(2.0);
  EXPECT_LT(glm::distance(w.catNode->position(), endPos->position()), 0.1f);
  EXPECT_EQ(w.results("won"), 0);
  EXPECT_NE(w.cat->endzone.get(), nullptr);
}

TEST(TriggerRows, BreakingNineThingsShowsTheJumpZoneAtThreeAndWinsAtNone) {
  std::vector<Node*> things;
  Node* jumpZone = nullptr;
  LevelWorld w(
      [&](Scene& s, LevelWorld& self) {
        things.clear();
        for (int i = 0; i < 9; ++i) {
          Node& n = withTag(
              LevelWorld::triggerBox(s, "Thing" + std::to_string(i), {3.0f * (i + 1), 0.4f, 0.0f}),
              "Breakable");
          n.addComponent<Breakable>();
          things.push_back(&n);
        }
        // Starts hidden, so that its appearing at three left can be seen.
        jumpZone = &s.createNode("JumpZone");
        jumpZone->setActive(false);
        self.cat->jumpZone.reset(jumpZone);
      },
      {.levelNum = 4});
  w.start();
  // Steps onto thing i and then 1.5 further along x, halfway to the next one. For i = 0 that is x
  // 3 and then x 4.5. Leaving the box each time makes the next visit a new entry.
  auto enter = [&](int i) {
    w.walkCatTo({3.0f * (i + 1), 0.0f, 0.0f}, 3);
    w.walkCatTo({1.5f + 3.0f * (i + 1), 0.0f, 0.0f}, 3);  // out again, between two things
  };
  // Six breaks take the counter from 9 to 3, the count at which the zone appears.
  for (int i = 0; i < 6; ++i) enter(i);
  EXPECT_EQ(w.cat->breakCounter, 3);
  EXPECT_TRUE(jumpZone->activeSelf());
  enter(0);  // a second entry counts nothing
  EXPECT_EQ(w.cat->breakCounter, 3);
  // Going from x 4.5 to x 21 passes only things that are already broken, so nothing but thing 6 is
  // counted.
  enter(6);
  enter(7);
  EXPECT_TRUE(jumpZone->activeSelf()) << "hidden only when none are left";
  EXPECT_EQ(w.results("won"), 0);
  // The last break takes the counter from 1 to 0, which hides the zone again, disables the
  // character controller and wins.
  enter(8);
  EXPECT_EQ(w.cat->breakCounter, 0);
  EXPECT_FALSE(jumpZone->activeSelf());
  EXPECT_FALSE(w.cat->charController->enabled());
  EXPECT_EQ(w.results("won"), 1);
}

// A tag alone is not enough: the breakable and end trigger rows also need the component they act
// on. The boxes stand 0.1 apart, so one walk reaches both.
TEST(TriggerRows, TaggedObjectsWithoutTheirMarkerAreIgnored) {
  LevelWorld w([&](Scene& s, LevelWorld&) {
    withTag(LevelWorld::triggerBox(s, "Vase", kAway), "Breakable");
    withTag(LevelWorld::triggerBox(s, "Gate", kAway + glm::vec3(0.0f, 0.0f, 0.1f)), "endTrigger");
  });
  w.start();
  w.walkCatTo(kAway + glm::vec3(0.0f, -0.4f, 0.0f), 3);
  w.seconds(0.5);
  EXPECT_EQ(w.cat->breakCounter, 9);
  EXPECT_EQ(w.results("won"), 0);
}

// The entry still stores the target in jumptoPos, but no jump begins, so the cat stays where it
// was put.
TEST(TriggerRows, JumpZoneWithoutTouchJumpWaitsForThePlayer) {
  Node* zone = nullptr;
  LevelWorld w([&](Scene& s, LevelWorld&) {
    zone = &LevelWorld::triggerBox(s, "JumpZone", kAway);
    Node& shelf = s.createNode("Shelf");
    shelf.setPosition(kAway + glm::vec3(0.0f, 1.5f, 2.0f));
    zone->addComponent<JumpZone>().jumpPos.reset(&shelf);
  });
  w.start();
  const glm::vec3 inside = kAway + glm::vec3(0.0f, -0.4f, 0.0f);
  w.walkCatTo(inside, 3);
  // As long as the jumping row runs, by which time that cat has already landed.
  w.seconds(2.0);
  EXPECT_EQ(w.cat->jumptoPos.get(), zone->getComponent<JumpZone>()->jumpPos.get());
  EXPECT_FALSE(w.cat->jump);
  EXPECT_LT(glm::distance(w.catNode->position(), inside), 0.01f);
}

TEST(TriggerExit, LeavingTheOwnersAreaHidesThePrompt) {
  LevelWorld w([&](Scene& s, LevelWorld&) {
    withTag(LevelWorld::triggerBox(s, "Owner", kAway), "Sleeper");
    withTag(LevelWorld::triggerBox(s, "Rug", {-5.0f, 0.4f, 0.0f}), "Rug");
  });
  w.start();
  w.walkCatTo(kAway + glm::vec3(0.0f, -0.4f, 0.0f), 3);
  // Stops the test if the prompt never came on, since the false checks after leaving would then
  // prove nothing.
  ASSERT_TRUE(w.cat->jumpInput);
  w.walkCatTo({-5.0f, 0.0f, 0.0f}, 3);  // into the rug: leaving the owner's area
  EXPECT_FALSE(w.cat->jumpInput);
  EXPECT_FALSE(w.tapPrompt->activeSelf());
  w.walkCatTo(kAway + glm::vec3(0.0f, -0.4f, 0.0f), 3);
  EXPECT_TRUE(w.cat->jumpInput) << "entering again shows it again";
  EXPECT_TRUE(w.tapPrompt->activeSelf());
}

TEST(Obstacle, HittingOneSlowsTheRunForHalfASecond) {
  Node* box = nullptr;
  LevelWorld w([&](Scene& s, LevelWorld& self) {
    box = &s.createNode("Crate");
    // A solid box, not a trigger. It is 0.8 high and centred at 0.4, so it stands on the floor,
    // and its near face is at z 0.8 in the path of the forward run.
    box->setPosition({0.0f, 0.4f, 1.0f});
    box->addComponent<BoxCollider>().size = {1.0f, 0.8f, 0.4f};
    box->addComponent<CatObstacle>();
    self.catNode->getComponent<ForwardMovement>()->setEnabled(true);
  });
  w.start();
  auto& forward = *w.catNode->getComponent<ForwardMovement>();
  // Leaves the loop on the frame where the speed first changes, so the times below count from the
  // hit. If the cat never hits, the loop runs out after 30 frames and the assertion fails on a
  // speed of 20.
  for (int i = 0; i < 30 && forward.speed == 20.0f; ++i) w.frames();
  ASSERT_EQ(forward.speed, 10.0f) << "the cat ran into the crate";
  EXPECT_EQ(w.catAnim->currentStateName(), "hit");
  const auto lines = w.logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Cat"), 1) << "the crate logs who hit it";
  // The samples at 0.4 s and 0.6 s after the hit enclose the half second: still slowed at the
  // first, back to full speed at the second.
  w.seconds(0.4);
  EXPECT_EQ(forward.speed, 10.0f);
  w.seconds(0.2);
  EXPECT_EQ(forward.speed, 20.0f);
}

}  // namespace
}  // namespace pounce::testing

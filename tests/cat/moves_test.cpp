// The scripted moves: the walk to a point, the jump to a node, and the start of the dog chase.
#include "actors/dog.h"
#include "cat/cat_world.h"
#include "movement/forward_movement.h"
#include "movement/rotate.h"
#include "movement/swerve_input_system.h"
#include "movement/swerve_movement.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// Runs the same walk with both values of `end`, since only that flag may decide whether arrival
// wins the level. The pass with false must still walk, turn and switch the character controller
// on, but leave the results empty.
TEST(MoveTest, MoveToZoneWaitsAFrameWalksThereAndWinsOnceOnArrival) {
  for (const bool end : {true, false}) {
    CatWorld w({.useJoystick = false});
    // Switched off first, so that finding it enabled after the walk can only be the routine's
    // doing.
    w.cat().charController->setEnabled(false);
    const glm::vec3 to{2.0f, 0.02f, 0.0f};
    w.cat().startRoutine(w.cat().MoveToZone(to, 0.0f, to, end));
    EXPECT_EQ(w.catNode().position().x, 0.0f) << "delay 0 still waits for the next frame";
    w.frames(1);
    EXPECT_GT(w.catNode().position().x, 0.0f);
    EXPECT_NEAR(w.catNode().eulerAngles().y, 90.0f, 1.0f) << "turned toward where it goes";
    w.seconds(1.5);  // two units at 2 units per second, and some
    EXPECT_LT(glm::distance(w.catNode().position(), to), 0.1f);
    EXPECT_TRUE(w.cat().charController->enabled()) << "switched on at the end";
    // A further second at the target gives a repeated win time to show: the comparison is with the
    // whole list, so a second "won" would fail it.
    w.seconds(1.0);
    EXPECT_EQ(w.results(), end ? std::vector<std::string>{"won"} : std::vector<std::string>{});
  }
}

TEST(MoveTest, TheShortMoveToZoneTurnsBackToItsParentsFacing) {
  CatWorld w({.useJoystick = false});
  // A yaw of 120 is far from both the start of the walk's direction and the expected 0, so an
  // early turn or a missing one is visible.
  w.catNode().setEulerAngles({0.0f, 120.0f, 0.0f});
  w.cat().startRoutine(w.cat().MoveToZone({0.0f, 0.02f, 0.5f}, 0.2f));
  // Half of the 0.2 s delay, so the routine must still be waiting here.
  w.seconds(0.1);
  EXPECT_NEAR(w.catNode().eulerAngles().y, 120.0f, 0.1f) << "waits its delay first";
  w.seconds(0.5);
  EXPECT_NEAR(w.catNode().eulerAngles().y, 0.0f, 0.1f);
}

TEST(MoveTest, AJumpFollowsItsTargetNodeAndOnlyOneRunsAtATime) {
  CatWorld w({.useJoystick = false, .extra = [](Scene& scene, CatController&) {
                scene.createNode("Shelf").setPosition({3.0f, 1.0f, 0.0f});
              }});
  Node& shelf = *w.scene().find("/Shelf");
  w.cat().Jump(shelf);
  EXPECT_GT(w.catNode().position().x, 0.0f) << "the first step is at once";
  EXPECT_TRUE(w.cat().jump);
  // Taken after the first step and compared exactly: no frame runs in between, so a second jump
  // that was let in would show as an extra step.
  const glm::vec3 afterFirst = w.catNode().position();
  w.cat().Jump(shelf);  // ignored: a jump is under way
  EXPECT_EQ(w.catNode().position(), afterFirst);
  w.frames(10);
  shelf.setPosition({3.0f, 1.0f, 1.0f});  // it moves: the jump follows
  // The cap of 120 frames makes a jump that never ends fail the next check instead of hanging the
  // test.
  for (int i = 0; i < 120 && w.cat().jump; ++i) w.frames(1);
  EXPECT_FALSE(w.cat().jump);
  // The world was built with the joystick off, so the jump itself must have turned it on.
  EXPECT_TRUE(w.cat().useJoystick);
  EXPECT_EQ(w.cat().speed, 5.0f) << "every jump leaves the ground speed at 5";
  // The shelf moved 1 unit in mid-jump, so a cat landing on its old place would be about 1 away
  // and miss the 0.6 limit.
  EXPECT_LT(glm::distance(w.catNode().position(), shelf.position()), 0.6f);
}

TEST(MoveTest, TheChaseStartsWithTimedSpeedUps) {
  CatWorld w({.useJoystick = false, .extra = [](Scene& scene, CatController& cat) {
                Node& dogNode = scene.createNode("Dog");
                dogNode.setPosition({0.0f, 0.0f, -60.0f});  // out of reach: its touch loses
                auto& body = dogNode.addComponent<BoxCollider>();
                body.isTrigger = true;
                // Starts disabled, so the table's last column shows when the chase enables it.
                body.setEnabled(false);
                auto& dog = dogNode.addComponent<Dog>();
                dog.cat.reset(&cat);
                cat.dogObject.reset(&dog);
                Node& start = scene.createNode("CatStart");
                start.setPosition({0.0f, 0.02f, 1.0f});
                cat.catStartPos.reset(&start);
                Node& self = cat.node();
                self.addComponent<SwerveInputSystem>();
                // The casts give the three component types one common pointer type, which the
                // braced list needs. All begin switched off and are expected to come on together.
                for (Component* c : {static_cast<Component*>(&self.addComponent<ForwardMovement>()),
                                     static_cast<Component*>(&self.addComponent<SwerveMovement>()),
                                     static_cast<Component*>(&self.addComponent<Rotate>())}) {
                  c->setEnabled(false);
                }
              }});
  Dog& dog = *w.cat().dogObject;
  w.cat().startRoutine(w.cat().StartSwerve());
  // What must hold `at` seconds after the routine started; `running` stands for all three movement
  // components.
  struct Moment {
    double at;
    float dogSpeed;
    bool dogFollows, running, dogCanCatch;
  };
  double now = 0.0;
  // The samples lie on either side of the changes: between 2.4 and 2.6 s the speed goes from 10 to
  // 11 and the dog begins to follow. By 3.6 s the cat runs too, and by 4.6 s the dog's collider is
  // on.
  for (const Moment m : {Moment{0.9, 10, false, false, false}, Moment{2.4, 10, false, false, false},
                         Moment{2.6, 11, true, false, false}, Moment{3.6, 15, true, true, false},
                         Moment{4.6, 19, true, true, true}}) {
    // The table holds absolute times, so only the difference is stepped: 0.9 s, then 1.5, 0.2, 1
    // and 1.
    w.seconds(m.at - now);
    now = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_EQ(dog.speed, m.dogSpeed);
    EXPECT_EQ(dog.isFollow, m.dogFollows);
    EXPECT_EQ(w.catNode().getComponent<ForwardMovement>()->enabled(), m.running);
    EXPECT_EQ(w.catNode().getComponent<SwerveMovement>()->enabled(), m.running);
    EXPECT_EQ(w.catNode().getComponent<Rotate>()->enabled(), m.running);
    EXPECT_EQ(dog.getComponent<Collider>()->enabled(), m.dogCanCatch);
  }
  bool screamed = false;
  // Searches every logged line, with an empty default for events that carry no text.
  for (const auto& e : w.world().events("log")) {
    screamed |= e.value("text", "").find("scream") != std::string::npos;
  }
  EXPECT_TRUE(screamed) << "the scream is asked for (the test catalogue lacks it)";
  w.frames(1);
  EXPECT_EQ(w.scene().routines().count(), 0u) << "the last step stops every sequence of the cat";
}

}  // namespace
}  // namespace pounce::testing

// The cat's animation controller on the cat's template, driven by name as the game drives it:
// locomotion by its bools (and only while "continue" holds), the one-shot states by their
// triggers with the state each ends in, the strikes' end event and trigger paws, the jump's
// pace and the meow of each counted tap.
#include "engine/physics/physics.h"
#include "house/character_world.h"

#include <glm/geometric.hpp>

#include <map>

namespace pounce::testing {
namespace {

// GoogleTest builds this fixture anew for each test, so bools, triggers and event counts never
// pass from one test to another. Within a test they do carry over.
class CatAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    counter = &w.node("/Cat").addComponent<AnimationEventCounter>();
    w.seconds(0.1);
    ASSERT_EQ(w.state("/Cat"), "Idle_1");
  }
  Animator& cat() { return w.animator("/Cat"); }

  CharacterWorld w;
  AnimationEventCounter* counter = nullptr;
};

TEST_F(CatAnimationTest, LocomotionFollowsItsBoolsWhileContinueHoldsAndEveryOneReturnsToIdle) {
  struct Case {
    std::map<std::string, bool> bools;
    const char* state;
  };
  // A bool that a case leaves out keeps its value. The mixed rows show which one wins when several
  // hold: walk and run give Run, run and run2 give Run2, back beats the other three, and walk
  // beats turnL.
  const Case cases[] = {
      {{{"walk", true}}, "Walk"},
      {{{"run", true}}, "Run"},
      {{{"run2", true}}, "Run2"},
      {{{"back", true}}, "Back"},
      {{{"turnL", true}}, "TurnL"},
      {{{"turnR", true}}, "TurnR"},
      {{{"walk", true}, {"run", true}}, "Run"},
      {{{"run", true}, {"run2", true}}, "Run2"},
      {{{"walk", true}, {"run", true}, {"run2", true}, {"back", true}}, "Back"},
      {{{"turnL", true}, {"walk", true}}, "Walk"},
      {{{"continue", false}, {"walk", true}}, "Idle_1"},
      {{{"continue", false}, {"run", true}}, "Idle_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    for (const auto& [name, value] : c.bools) cat().setBool(name, value);
    w.seconds(0.5);
    EXPECT_EQ(w.state("/Cat"), c.state);
    // Puts back every bool the case set: "continue" becomes true, the others false. The wait that
    // follows makes the next case start from a settled Idle_1 rather than in mid-blend.
    for (const auto& [name, value] : c.bools) cat().setBool(name, name == "continue");
    EXPECT_GE(w.until("/Cat", "Idle_1", 0.5), 0.0);
  }
  EXPECT_TRUE(w.warnings().empty()) << w.warnings().front();
}

TEST_F(CatAnimationTest, WalkRunAndGallopSwitchStraightToEachOther) {
  cat().setBool("walk", true);
  w.until("/Cat", "Walk");
  for (const auto& [bool_, state] :
       std::vector<std::pair<std::string, std::string>>{{"run", "Run"}, {"run2", "Run2"}}) {
    cat().setBool(bool_, true);
    // Checked frame by frame, since a brief pass through Idle_1 would be missed by a single check
    // at the end. The earlier bools stay set, so walk and run both hold when run2 is added.
    for (int i = 0; i < 30; ++i) {
      w.world.frames(1);
      ASSERT_NE(w.state("/Cat"), "Idle_1") << "on the way to " << state;
    }
    EXPECT_EQ(w.state("/Cat"), state);
  }
  cat().setBool("run2", false);
  EXPECT_GE(w.until("/Cat", "Run", 0.5), 0.0);
}

// Every case gets a world of its own because Eat and Dead do not leave their state again, so a
// shared cat would be stuck for the rows after them.
TEST(CatAnimation, EachTriggerPlaysItsStateAndEndsWhereTheGameExpects) {
  struct Case {
    const char* trigger;
    std::map<std::string, bool> bools;
    std::vector<const char*> states;  // in order; the last is where it settles
    int resetAnims;
  };
  // resetAnims follows the strikes passed through: jumpCatch counts 1 because its jump leads into
  // Attack_Right, while jumpInPlace counts 0. A run bool that is still set decides the return, so
  // hit ends in Run with it and in Idle_1 without it.
  const Case cases[] = {
      {"Lattack", {}, {"Attack_Left", "Idle_1"}, 1},
      {"Rattack", {}, {"Attack_Right", "Idle_1"}, 1},
      {"jumpInPlace", {}, {"Jump_F", "Idle_1"}, 0},
      {"jumpCatch", {{"continue", false}}, {"Jump_F 1", "Attack_Right", "Idle_1"}, 1},
      {"fall", {}, {"Fall", "Idle_1"}, 0},
      {"KillMouse", {}, {"KillMouse", "Idle_1"}, 0},
      {"AttackDog", {{"run", true}}, {"AttackDog", "Run"}, 0},
      {"hit", {{"run", true}}, {"Hit", "Run"}, 0},
      {"hit", {}, {"Hit", "Idle_1"}, 0},
      {"Eat", {}, {"Eat"}, 0},
      {"dead", {}, {"Dead"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger + std::string(" then ") + c.states.back());
    CharacterWorld fresh;
    auto& count = fresh.node("/Cat").addComponent<AnimationEventCounter>();
    Animator& a = fresh.animator("/Cat");
    fresh.seconds(0.1);
    for (const auto& [name, value] : c.bools) a.setBool(name, value);
    a.setTrigger(c.trigger);
    for (const char* s : c.states) EXPECT_GE(fresh.until("/Cat", s, 2.0), 0.0) << s;
    fresh.seconds(2.0);
    EXPECT_EQ(fresh.state("/Cat"), c.states.back()) << "it does not stay";
    EXPECT_EQ(count.resetAnims, c.resetAnims);
    EXPECT_TRUE(fresh.warnings().empty()) << fresh.warnings().front();
  }
}

TEST_F(CatAnimationTest, AStrikeRaisesItsTriggerPawAndEndsTheStrikeNearItsEnd) {
  for (const auto& [trigger, side] : std::vector<std::pair<std::string, std::string>>{
           {"Lattack", "Left"}, {"Rattack", "Right"}}) {
    SCOPED_TRACE(trigger);
    Node& paw = w.node("/Cat/LegFront" + side + "/Paw");
    Node& otherPaw =
        w.node(std::string("/Cat/LegFront") + (side == "Left" ? "Right" : "Left") + "/Paw");
    const auto* sphere = paw.getComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_FALSE(sphere->enabled()) << "the game switches it on while the strike plays";
    const glm::vec3 rest = paw.position();
    // The counter runs on across both strikes: the second pass starts from 1, so the check is for
    // one more, not for a total.
    const int before = counter->resetAnims;
    cat().setTrigger(trigger);
    w.until("/Cat", "Attack_" + side, 0.2);
    float highest = 0.0f;
    double endedAt = -1.0;
    for (double t = 0.0; t < 0.6 && isPlaying(cat(), "Attack_" + side); t += GameWorld::kFrame) {
      highest = std::max(highest, paw.position().y - rest.y);
      EXPECT_LT(otherPaw.position().y, 0.1f) << "the other paw stays on the floor";
      w.world.frames(1);
      // Only the first rise of the count is recorded, to within a frame of the event. If it never
      // comes, endedAt stays -1 and the check against 0.8 fails.
      if (endedAt < 0.0 && counter->resetAnims > before) endedAt = cat().normalizedTime();
    }
    EXPECT_GT(highest, 0.2f) << "the paw is raised to strike";
    EXPECT_EQ(counter->resetAnims, before + 1);
    EXPECT_GT(endedAt, 0.8) << "the strike ends near the end of its clip";
    EXPECT_GE(w.until("/Cat", "Idle_1", 0.5), 0.0);
  }
}

TEST_F(CatAnimationTest, ASecondRightStrikeWhileOnePlaysDoesNotRestartIt) {
  cat().setTrigger("Rattack");
  w.until("/Cat", "Attack_Right", 0.2);
  w.seconds(0.15);
  // A restart would drop the normalized time back towards 0, so a value still growing two frames
  // after the second trigger shows the first strike going on.
  const double before = cat().normalizedTime();
  cat().setTrigger("Rattack");
  w.world.frames(2);
  EXPECT_EQ(w.state("/Cat"), "Attack_Right");
  EXPECT_GT(cat().normalizedTime(), before);
}

TEST_F(CatAnimationTest, TheJumpInPlaceIsPacedByTheSpeedParameter) {
  for (const float speed : {1.0f, 2.5f}) {
    SCOPED_TRACE(speed);
    cat().setFloat("speed", speed);
    cat().setTrigger("jumpInPlace");
    double t = 0.0;
    // The cat is not in Jump_F until the trigger is taken up, so the loop may end only after the
    // jump was seen. A jump that never starts runs to the 2 s cap and fails.
    bool seen = false;
    while (t < 2.0) {
      w.world.frames(1);
      t += GameWorld::kFrame;
      if (isPlaying(cat(), "Jump_F")) {
        seen = true;
      } else if (seen) {
        break;
      }
    }
    EXPECT_TRUE(seen);
    // Multiplying by the speed gives both rows the same target: 0.9 s at speed 1 and 0.36 s at
    // 2.5. The tolerance scales too, to 0.032 s of game time in the second row.
    EXPECT_NEAR(t * speed, 0.9, 0.08) << "seconds from the trigger to the end of the jump";
    EXPECT_GE(w.until("/Cat", "Idle_1", 0.3), 0.0);
  }
}

TEST_F(CatAnimationTest, EveryCountedTapMeowsOnceAndComesBackToIdle) {
  cat().setBool("continue", false);
  for (int tap = 1; tap <= 2; ++tap) {
    SCOPED_TRACE(tap);
    cat().setInteger("TapCount", tap);
    EXPECT_GE(w.until("/Cat", "Meow", 0.3), 0.0);
    w.seconds(0.5);
    EXPECT_EQ(w.state("/Cat"), "Meow") << "it meows while the count is up";
    cat().setInteger("TapCount", 0);
    EXPECT_GE(w.until("/Cat", "Idle_1", 0.3), 0.0);
  }
}

}  // namespace
}  // namespace pounce::testing

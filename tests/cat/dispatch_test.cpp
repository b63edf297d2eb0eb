// The cat's start-up by level record and number, and its per-frame dispatch under the flags.
#include "cat/cat_world.h"
#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// The steers column equals gameStart || !gameEnd. The four cases cover every pairing of the flags,
// and only an ended level that never started gives false.
struct FlagCase {
  bool gameStart;
  bool gameEnd;
  bool steers;
};

class DispatchTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(DispatchTest, SteeringAndPawsRunUnlessTheLevelEndedWithoutStarting) {
  const FlagCase c = GetParam();
  CatWorld w;
  // Set after the world is built, so they replace whatever the start-up left in the flags.
  w.game().gameStart = c.gameStart;
  w.game().gameEnd = c.gameEnd;
  const glm::vec3 before = w.catNode().position();
  w.stick(0.0f, 1.0f);
  w.cat().anim->play("Attack_Left");
  w.frames(3);
  EXPECT_EQ(w.cat().Lpaw->enabled(), c.steers) << "the left paw follows its strike";
  EXPECT_FALSE(w.cat().Rpaw->enabled());
  w.frames(10);
  const float moved = glm::distance(before, w.catNode().position());
  // Comparing the two bools checks both directions at once: more than 0.2 units after 13 frames
  // when the cat steers, no more than that when it does not.
  EXPECT_EQ(moved > 0.2f, c.steers) << moved;
}

INSTANTIATE_TEST_SUITE_P(Flags, DispatchTest,
                         ::testing::Values(FlagCase{false, false, true},
                                           FlagCase{true, false, true},
                                           FlagCase{false, true, false},
                                           FlagCase{true, true, true}));

// Each case builds its own world and reads it without running a frame, because these settings are
// made at start-up. Levels 6 and 7 switch the joystick off even though the recipe's useJoystick
// defaults to true.
TEST(CatStartTest, LevelNumbersSwitchTheirOwnCases) {
  struct Case {
    int levelNum;
    bool countShown, tapCount, tapJump, continues, joystickOn;
  };
  for (const Case c :
       {Case{1, false, false, false, true, true}, Case{4, true, false, false, true, true},
        Case{6, false, true, false, false, false}, Case{7, false, false, true, false, false}}) {
    CatWorld w({.levelNum = c.levelNum});
    SCOPED_TRACE(c.levelNum);
    EXPECT_EQ(w.game().uiManager->gamePlay.countText->node().activeSelf(), c.countShown);
    EXPECT_EQ(w.cat().useTapCount, c.tapCount);
    EXPECT_EQ(w.cat().usetapJump, c.tapJump);
    EXPECT_EQ(w.cat().anim->getBool("continue"), c.continues);
    EXPECT_EQ(w.cat().joystick->enabled(), c.joystickOn);
    EXPECT_EQ(w.cat().joystick->node().activeSelf(), c.joystickOn) << "shown only when on";
  }
}

TEST(CatStartTest, TheRecordsFlagsChooseTheControlsAndNoneLeavesTheCatStill) {
  CatWorld both({.useJoystick = true, .useJoystick2 = true, .useTap = true});
  EXPECT_TRUE(both.cat().useJoystick);
  EXPECT_TRUE(both.cat().useJoystick2);
  EXPECT_TRUE(both.cat().useTap);

  // The other two flags already default to false, so clearing this one leaves the cat with no
  // controls.
  CatWorld none({.useJoystick = false});
  none.stick(0.0f, 1.0f);
  // An unusual pace, so that reading 1 afterwards shows the frames put it back.
  none.cat().anim->speed = 2.5f;
  const glm::vec3 before = none.catNode().position();
  none.frames(10);
  EXPECT_EQ(none.catNode().position(), before);
  EXPECT_EQ(none.cat().anim->speed, 1.0f) << "held at 1 while not steering";
}

TEST(CatStartTest, StartPlaysTheCatsSoundAndPawsMayBeLeftEmpty) {
  // `extra` runs once the cat is built, so this removes paws that were already there.
  CatWorld w({.extra = [](Scene&, CatController& cat) {
    cat.Lpaw.reset();
    cat.Rpaw.reset();
  }});
  bool played = false;
  for (const auto& e : w.world().events("sound")) played |= e.value("name", "") == "cat";
  EXPECT_TRUE(played);
  // A left strike is what would enable a paw, so it exercises the path where there is none.
  w.cat().anim->play("Attack_Left");
  w.frames(3);  // nothing to switch, nothing fails
  EXPECT_EQ(w.state(), "Attack_Left");
}

// Being in the state is not enough: the name must match and the first pass must still be running.
// A null animator counts as not playing.
TEST(CatStartTest, IsPlayingHoldsUntilTheStateHasPlayedThrough) {
  CatWorld w;
  w.cat().anim->play("Attack_Right");  // 0.45 s
  w.frames(2);
  EXPECT_TRUE(CatController::isPlaying(w.cat().anim.get(), "Attack_Right"));
  EXPECT_FALSE(CatController::isPlaying(w.cat().anim.get(), "Attack_Left"));
  EXPECT_FALSE(CatController::isPlaying(nullptr, "Attack_Right"));
  w.cat().anim->play("Eat");
  // The state's name still matches here, so only the finished first pass can make isPlaying false.
  w.frames(61);  // a looping state past its first pass
  EXPECT_EQ(w.state(), "Eat");
  EXPECT_FALSE(CatController::isPlaying(w.cat().anim.get(), "Eat"));
}

TEST(CatStartTest, ResetAnimAtTheEndOfAStrikeEndsIt) {
  CatWorld w;
  // Filled in by hand, so that the empty name at the end shows that the clip cleared it.
  w.cat().animaname = "Attack_Left";
  w.cat().anim->play("Attack_Left");
  w.seconds(0.6);
  EXPECT_EQ(w.cat().animaname, "") << "the strike's clip calls ResetAnim";
}

}  // namespace
}  // namespace pounce::testing

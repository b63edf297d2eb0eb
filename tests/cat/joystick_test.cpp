// Joystick steering: pace and animation by the stick, both modes, turning, gravity, and the tap
// that jumps onto the owner.
#include "camera/complete_camera_controller.h"
#include "cat/cat_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pounce::testing {
namespace {

// One push of the stick on one level, with the flags, playback speed and direction of movement it
// should give.
struct PaceCase {
  const char* name;
  float h, v;
  int levelNum;
  bool walk, run, run2, back;
  float playback;
  float forwardMove;  ///< sign of the move along the camera's forward (+z here): 1, 0 or -1
};

TEST(JoystickTest, TheStickSetsPaceAnimationAndPlayback) {
  // About 0.8366, whose square is 0.6998. That is nearly as fast as walking goes before the run
  // flags come in.
  const float justWalking = std::sqrt(0.7f) - 1e-4f;  // squared length just under 0.7
  for (const PaceCase& c : {
           PaceCase{"no input", 0.0f, 0.0f, 1, false, false, false, false, 1.0f, 0.0f},
           PaceCase{"full ahead", 0.0f, 1.0f, 1, true, true, false, false, 3.0f, 1.0f},
           PaceCase{"at the 0.7 line", 0, justWalking, 1, true, false, false, false,
                    justWalking * 3, 1},
           PaceCase{"pulled back", 0.0f, -1.0f, 1, false, false, false, true, 0.5f, 1.0f},
           PaceCase{"level 5 full", 0.0f, 1.0f, 5, false, true, true, false, 1.2f, 1.0f},
           PaceCase{"level 5 slow", 0.0f, 0.5f, 5, true, false, false, false, 0.6f, 1.0f},
       }) {
    SCOPED_TRACE(c.name);
    CatWorld w({.levelNum = c.levelNum});
    // Set beforehand to tell the two outcomes apart: slow input and no input clear it, while fast
    // input leaves it alone.
    w.cat().anim->setBool("run", true);
    w.stick(c.h, c.v);
    const float z0 = w.catNode().position().z;
    w.frames(2);
    const Animator& a = *w.cat().anim;
    EXPECT_EQ(a.getBool("walk"), c.walk);
    EXPECT_EQ(a.getBool("run2"), c.run2);
    EXPECT_EQ(a.getBool("back"), c.back);
    EXPECT_EQ(a.getBool("run"), c.run) << "fast input leaves run as it was";
    EXPECT_NEAR(a.speed, c.playback, 1e-4f);
    const float dz = w.catNode().position().z - z0;
    // Turns the distance into a sign. Two frames at speed 2 cover about 0.067, so movement under
    // 0.01 can count as standing still.
    EXPECT_EQ(dz > 0.01f ? 1.0f : dz < -0.01f ? -1.0f : 0.0f, c.forwardMove) << dz;
  }
}

TEST(JoystickTest, TurnFlagsFollowTheHorizontalAxisAndOnlyTheMiddleClearsThem) {
  CatWorld w;
  const auto flags = [&] {
    return std::pair(w.cat().anim->getBool("turnL"), w.cat().anim->getBool("turnR"));
  };
  w.stick(-0.9f, 0.0f);
  w.frames(1);
  EXPECT_EQ(flags(), std::pair(true, false));
  w.stick(0.9f, 0.0f);  // straight across: left stays set
  w.frames(1);
  EXPECT_EQ(flags(), std::pair(true, true));
  // Still a strong push, yet it clears both flags, so the line between the middle and the sides
  // lies somewhere from 0.7 to 0.9.
  w.stick(0.7f, 0.0f);
  w.frames(1);
  EXPECT_EQ(flags(), std::pair(false, false));
}

TEST(JoystickTest, TheCatTurnsTowardThePushAtItsRateAndKeepsItsFacingWithoutInput) {
  CatWorld w;  // rotSpeed 180, facing +z, the camera's forward is +z
  w.stick(1.0f, 0.0f);
  w.seconds(0.25);
  // A quarter second at 180 degrees per second is 45 degrees, and the tolerance of 3 is one
  // frame's turn.
  EXPECT_NEAR(w.catNode().eulerAngles().y, 45.0f, 3.0f);
  w.stick(0.0f, 0.0f);
  w.seconds(0.25);
  EXPECT_NEAR(w.catNode().eulerAngles().y, 45.0f, 3.0f);
}

TEST(JoystickTest, PushedLeftTheDefaultCurveTurnsTheCatAwayFromThePush) {
  CatWorld w;
  w.stick(-1.0f, 0.0f);  // facing wanted: 270; the negative rate turns toward 90 instead
  w.seconds(0.25);
  EXPECT_NEAR(w.catNode().eulerAngles().y, 45.0f, 3.0f);
}

TEST(JoystickTest, TheSecondModeRunsFullSpeedAndFacesThePushQuickly) {
  CatWorld w({.levelNum = 2, .useJoystick2 = true, .extra = [](Scene& scene, CatController&) {
                // Switched on first, so that the last check shows steering in this mode turns it
                // off.
                scene.find("/Main Camera")->addComponent<CompleteCameraController>().rotateX = true;
              }});
  auto* cam = w.scene().find("/Main Camera")->getComponent<CompleteCameraController>();
  w.stick(0.3f, -0.3f);  // a small push back and right
  const glm::vec3 start = w.catNode().position();
  w.seconds(0.5);
  // Only x and z are measured, because the cat also settles slightly onto the floor.
  const glm::vec3 moved = w.catNode().position() - start;
  EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), 0.5f * 2.0f, 0.1f) << "full speed";
  // A push to (0.3, -0.3) points to 135 degrees. At 500 degrees per second the turn takes 0.27
  // seconds, so it is finished within the half second.
  EXPECT_NEAR(w.catNode().eulerAngles().y, 135.0f, 1.0f) << "facing the push at 500 degrees/s";
  EXPECT_EQ(w.cat().rotSpeed, 500.0f);
  EXPECT_FALSE(w.cat().anim->getBool("back"));
  EXPECT_FALSE(w.cat().anim->getBool("turnR"));
  EXPECT_FALSE(cam->rotateX);
}

TEST(JoystickTest, GravityBringsTheCatDownToTheFloorAndHoldsItThere) {
  CatWorld w;
  w.catNode().setPosition({0.0f, 1.0f, 0.0f});
  // A fall of one unit takes about 0.45 seconds, so most of this time is spent resting on the
  // floor.
  w.seconds(1.5);
  EXPECT_NEAR(w.catNode().position().y, 0.02f, 0.05f);
  // The bound is one frame's worth of gravity, about 0.16. Without the reset the downward speed
  // would keep growing while the cat stands.
  EXPECT_GE(w.cat().playerVelocity.y, -9.81f / 60.0f - 1e-4f) << "reset on the ground each frame";
}

TEST(JoystickTest, AScriptedJumpSuspendsGravityWhileItsStatePlays) {
  CatWorld w;
  w.catNode().setPosition({0.0f, 1.0f, 0.0f});
  // The flag and the playing state belong together: once the state is over, the flag is cleared
  // and gravity returns.
  w.cat().jump = true;
  w.cat().anim->play("Jump_F");
  // About a third of a second into a state of 0.9, and the height must not have changed at all.
  w.frames(20);
  EXPECT_EQ(w.catNode().position().y, 1.0f);
  w.seconds(1.0);  // the state has played through: jump clears and the cat falls
  EXPECT_FALSE(w.cat().jump);
  EXPECT_LT(w.catNode().position().y, 0.5f);
}

TEST(JoystickTest, ATapInTheOwnersAreaJumpsOntoHerOncePerPress) {
  CatWorld w({.extra = [](Scene& scene, CatController& cat) {
    Node& bed = scene.createNode("Owner");
    bed.setPosition({0.0f, 0.0f, 3.0f});
    auto& area = bed.addComponent<BoxCollider>();
    area.isTrigger = true;
    cat.woman.reset(&area);
    cat.jumpInput = true;
    // A child of the bed at its origin, so the target is at (0, 0, 3) and the jump is still going
    // on when the second press comes.
    cat.stomachPos.reset(&scene.createNode("Stomach", &bed));  // three units away
  }});
  Input& input = w.world().services().input;
  w.frame([](Input& in) { in.press({500, 500}); });
  // `frames` clears the press edge each time without releasing, which is how a held finger looks
  // to the cat.
  w.frames(5);  // held: still one press
  EXPECT_EQ(w.cat().jumpCount, 1);
  EXPECT_TRUE(w.cat().jumpOnOwner);
  EXPECT_FALSE(w.cat().charController->enabled());
  EXPECT_FALSE(w.cat().joystick->node().activeSelf());
  EXPECT_EQ(w.state(), "Jump_F");
  w.frame([](Input& in) { in.release(); });
  // A real second press, after a release, so the count stays at 1 because of the running jump and
  // not because the press was held.
  w.frame([](Input& in) { in.press({500, 500}); });  // while the first jump is under way
  EXPECT_EQ(w.cat().jumpCount, 1);
  (void)input;
}

}  // namespace
}  // namespace pounce::testing

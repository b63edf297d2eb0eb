/*
 * Plays real frames over a small scene and checks how pointer drags become sideways steps, and
 * when forward motion runs. Each pointer helper plays one whole frame, so one call is both a drag
 * sample and a movement step. The input component turns pointer positions into a change per frame;
 * the movement component scales that change, caps it and clamps the node's local x. A load builds
 * a new scene, so node and component pointers from before it must not be used afterwards.
 */
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "movement/forward_movement.h"
#include "movement/swerve_input_system.h"
#include "movement/swerve_movement.h"
#include "movement_fixture.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace pounce {
namespace {

using testing::kFrame;

struct SwerveTest : testing::MovementFixture {
  Node* cat = nullptr;
  SwerveInputSystem* swerveInput = nullptr;
  SwerveMovement* swerve = nullptr;

  // The limits and the parent's place are captured by value because the fixture keeps the builder
  // after this call returns. A parent away from the origin lets a test tell local x from world x.
  void loadCat(float minX = -10.0f, float maxX = 10.0f, glm::vec3 parentAt = glm::vec3(0.0f)) {
    load([=, this](Scene& s) {
      Node& road = s.createNode("Road");
      road.setPosition(parentAt);
      cat = &s.createNode("Cat", &road);
      swerveInput = &cat->addComponent<SwerveInputSystem>();
      swerve = &cat->addComponent<SwerveMovement>();
      swerve->minX = minX;
      swerve->maxX = maxX;
    });
  }
};

TEST_F(SwerveTest, DragTrackingFollowsThePointerEdges) {
  loadCat();
  struct Step {
    const char* what;
    std::function<void()> act;
    float moveFactor;
  };
  // The steps share one pointer history, so their order matters. Each factor is the change since
  // the frame before, 130 - 100 = 30, and a new press counts from its own position: 0 at 400, not
  // 300.
  const Step steps[] = {
      {"down at 100", [&] { down(100); }, 0},
      {"drag to 130", [&] { drag(130); }, 30},
      {"held still", [&] { drag(130); }, 0},
      {"back to 100", [&] { drag(100); }, -30},
      {"released", [&] { up(); }, 0},
      {"idle", [&] { frame(); }, 0},
      {"down far away at 400", [&] { down(400); }, 0},
      {"drag to 410", [&] { drag(410); }, 10},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_FLOAT_EQ(swerveInput->MoveFactorX(), s.moveFactor) << s.what;
  }
}

TEST_F(SwerveTest, SidewaysStepIsSpeedTimesDragAndClampedToMaxSwerveAmount) {
  loadCat();
  // Defaults 0.5 units per pixel per second and at most 1 unit per frame: 120 pixels in one
  // frame of 1/60 s reach the limit.
  struct Case {
    float pixels, step;
  };
  for (const Case c :
       {Case{60, 0.5f}, Case{120, 1.0f}, Case{1000, 1.0f}, Case{-1000, -1.0f}, Case{-30, -0.25f}}) {
    // Back to the middle, so that each case measures a single step: 60 pixels give 60 × 0.5 / 60 =
    // 0.5, while 1000 would give 8.33 and is held to 1.
    cat->setLocalPosition({0, 0, 0});
    down(500);
    EXPECT_EQ(cat->localPosition().x, 0.0f) << "the down frame does not move";
    drag(500 + c.pixels);
    EXPECT_NEAR(cat->localPosition().x, c.step, 1e-5f) << c.pixels << " px";
    up();
  }
}

TEST_F(SwerveTest, ADragMovesTheSameDistanceAtEveryFrameRate) {
  // 300 pixels over half a second move 300 × 0.5 × 1/60 units; 2000 pixels over a tenth of a
  // second are held to the limit, 1 unit per 1/60 s, so 6 units.
  struct Case {
    float pixels;
    double seconds;
    float distance;
  };
  for (const Case c : {Case{300, 0.5, 2.5f}, Case{-300, 0.5, -2.5f}, Case{2000, 0.1, 6.0f}}) {
    for (const int fps : {30, 60, 120}) {
      loadCat();
      const double dt = 1.0 / fps;
      // Rounded, since a product a hair under a whole number would lose a frame if it were cut
      // off.
      const int frames = int(std::lround(c.seconds * fps));
      down(500, 0, dt);
      // Each position is worked out from the whole distance, so rounding does not add up and the
      // last drag lands on the full pixel count.
      for (int i = 1; i <= frames; ++i) drag(500 + c.pixels * float(i) / float(frames), 0, dt);
      up(dt);
      // For the 2000-pixel case the limit is 2 units a frame over 3 frames at 30 fps, and 0.5 over
      // 12 frames at 120 fps: 6 either way.
      EXPECT_NEAR(cat->localPosition().x, c.distance, 1e-4f)
          << c.pixels << " px over " << c.seconds << " s at " << fps << " fps";
    }
  }
}

TEST_F(SwerveTest, LocalXStaysInsideTheLimitsAndYAndZAreKept) {
  loadCat(-2.0f, 3.0f, {100, 0, 0});
  cat->setLocalPosition({0, 1, 2});
  down(0);
  // Each 1000-pixel drag is cut to one unit, so the third reaches the limit at 3 and the other
  // seven must add nothing.
  for (int i = 1; i <= 10; ++i) drag(1000.0f * i);
  EXPECT_EQ(cat->localPosition(), glm::vec3(3, 1, 2));
  EXPECT_EQ(cat->position(), glm::vec3(103, 1, 2));
  // Twenty drags the other way, where five are enough to go from 3 to -2.
  for (int i = 9; i >= -10; --i) drag(1000.0f * i);
  EXPECT_EQ(cat->localPosition(), glm::vec3(-2, 1, 2));
}

TEST_F(SwerveTest, ANewTouchFarFromTheLastOneDoesNotJump) {
  loadCat();
  down(100);
  drag(160);
  const float afterDrag = cat->localPosition().x;
  EXPECT_GT(afterDrag, 0.0f);
  up();
  down(900);
  drag(900);
  EXPECT_EQ(cat->localPosition().x, afterDrag);
}

TEST_F(SwerveTest, InputIsTrackedWhileTheMovementIsDisabled) {
  loadCat();
  swerve->setEnabled(false);
  down(100);
  drag(150);
  EXPECT_FLOAT_EQ(swerveInput->MoveFactorX(), 50);
  EXPECT_EQ(cat->localPosition().x, 0.0f);
  swerve->setEnabled(true);
  // Only the 20 pixels since the last frame count, not the 70 since the press, because the input
  // component kept following the pointer.
  drag(170);
  EXPECT_NEAR(cat->localPosition().x, 20 * 0.5 * kFrame, 1e-6f);
}

// One state without transitions, so setting the bool changes no state and the test can simply read
// it back.
std::shared_ptr<AnimatorController> runController() {
  std::string error;
  auto c = parseAnimatorController(
      R"({"parameters": {"run": "bool"}, "defaultState": "Idle", "states": {"Idle": {}}})",
      "run.json", error);
  EXPECT_NE(c, nullptr) << error;
  return c;
}

TEST_F(SwerveTest, ForwardMotionOnlyWhileStartedNotEndedAndNotStopped) {
  struct Case {
    bool gameStart, gameEnd, stopped, runs;
  };
  for (const Case c : {Case{false, false, false, false}, Case{true, false, false, true},
                       Case{true, true, false, false}, Case{true, false, true, false},
                       Case{false, true, false, false}}) {
    Node* runner = nullptr;
    ForwardMovement* forward = nullptr;
    Animator* anim = nullptr;
    // The builder writes to this pass's locals by reference, so it must not run again once the
    // pass is over; the next load replaces it before building.
    load([&](Scene& s) {
      runner = &s.createNode("Cat");
      runner->setEulerAngles({0, 90, 0});  // its forward is world +x
      anim = &runner->addComponent<Animator>();
      anim->controller = runController();
      forward = &runner->addComponent<ForwardMovement>();
      forward->speed = 12.0f;
      forward->anim = anim;
    });
    // Set directly on the manager that this load made, which also reaches pairs such as ended but
    // never started.
    game->gameStart = c.gameStart;
    game->gameEnd = c.gameEnd;
    if (c.stopped) forward->Stop();
    frame();
    for (int i = 0; i < 30; ++i) frame();
    const glm::vec3 p = runner->position();
    if (c.runs) {
      // 31 frames at 12 units a second make 12 × 31 / 60 = 6.2, so the very first frame has to
      // move as well.
      EXPECT_NEAR(p.x, 12.0f * 31 * kFrame, 1e-4f);
      EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    } else {
      EXPECT_EQ(p, glm::vec3(0)) << c.gameStart << c.gameEnd << c.stopped;
    }
    EXPECT_EQ(anim->getBool("run"), c.runs) << c.gameStart << c.gameEnd << c.stopped;
  }
}

TEST_F(SwerveTest, ForwardMotionStopsByItselfWhenTheLevelEnds) {
  Node* runner = nullptr;
  load([&](Scene& s) {
    runner = &s.createNode("Cat");
    runner->addComponent<ForwardMovement>().speed = 6.0f;
  });
  game->GameStart();
  for (int i = 0; i < 10; ++i) frame();
  const float ran = runner->position().z;
  // Ten frames at 6 units a second make 6 × 10 / 60 = 1, along z because this node is not turned.
  EXPECT_NEAR(ran, 1.0f, 1e-4f);
  game->GameComplete();
  for (int i = 0; i < 10; ++i) frame();
  // Compared exactly: not even one small step may follow the end of the level.
  EXPECT_EQ(runner->position().z, ran);
}

}  // namespace
}  // namespace pounce

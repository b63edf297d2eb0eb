// Pointer and key edges through the real frame loop at several frame rates: the fixed step (50
// a second) and the frame each see every edge once, in order.
#include "engine/app/frame_loop.h"
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pounce {
namespace {

// What one reader saw, turn by turn: "D" down, "U" up, "K" the key; "h" held after them.
struct EdgeLog : Component {
  POUNCE_COMPONENT(EdgeLog)
  static void reflect(Reflector<EdgeLog>&) {}
  std::string fixedSeen, frameSeen;
  int fixedDowns = 0, fixedUps = 0, frameDowns = 0, frameUps = 0, fixedKeys = 0, frameKeys = 0;

  static std::string turn(const Input& in) {
    std::string s;
    if (in.pointerDown()) s += 'D';
    if (in.pointerUp()) s += 'U';
    if (in.keyPressed("escape")) s += 'K';
    if (!s.empty() && in.pointerHeld()) s += 'h';
    return s.empty() ? "" : s + ' ';
  }
  void fixedUpdate() override {
    const Input& in = services().input;
    fixedDowns += in.pointerDown();
    fixedUps += in.pointerUp();
    fixedKeys += in.keyPressed("escape");
    fixedSeen += turn(in);
  }
  void update() override {
    const Input& in = services().input;
    frameDowns += in.pointerDown();
    frameUps += in.pointerUp();
    frameKeys += in.keyPressed("escape");
    frameSeen += turn(in);
  }
};

struct InputEdgesTest : ::testing::Test {
  FrameLoop loop{[this](Scene& s, int) {
    log = &s.createNode("Log").addComponent<EdgeLog>();
    return true;
  }};
  EdgeLog* log = nullptr;
  double frameSeconds = 1.0 / 60.0;

  InputEdgesTest() { loop.load(0); }
  Input& input() { return loop.services().input; }
  /// One frame, after `act` has written its input, as the session does.
  void frame(const std::function<void(Input&)>& act = {}) {
    if (act) act(input());
    loop.frame(frameSeconds);
    input().beginFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

TEST_F(InputEdgesTest, EveryTapIsSeenOnceByTheFixedStepAndByTheFrameAtEveryRate) {
  for (const int fps : {24, 30, 60, 144, 240}) {
    frameSeconds = 1.0 / fps;
    loop.load(0);
    // Thirty taps a fifth of a second apart: half go up on the next frame (a scripted tap), half
    // go down and up before one frame (a touch shorter than a frame).
    for (int tap = 0; tap < 30; ++tap) {
      if (tap % 2 == 0) {
        frame([](Input& in) { in.press({10, 10}); });
        frame([](Input& in) { in.release(); });
      } else {
        frame([](Input& in) {
          in.press({10, 10});
          in.release();
        });
      }
      frames(fps / 5);
    }
    SCOPED_TRACE(::testing::Message() << fps << " fps");
    EXPECT_EQ(log->fixedDowns, 30);
    EXPECT_EQ(log->fixedUps, 30);
    EXPECT_EQ(log->frameDowns, 30);
    EXPECT_EQ(log->frameUps, 30);
  }
}

TEST_F(InputEdgesTest, EdgesBetweenTwoFixedStepsAreSeenInTheirOrder) {
  frameSeconds = 1.0 / 240.0;  // about five frames to a fixed step
  frames(10);
  struct Case {
    const char* what;
    std::vector<std::function<void(Input&)>> acts;  // one frame each, with no fixed step between
    const char* fixedSeen;
    const char* frameSeen;
  };
  const Case cases[] = {
      {"a drag starts",
       {[](Input& in) {
         in.press({1, 1});
       }},
       "Dh ",
       "Dh "},
      {"released and pressed again",
       {[](Input& in) { in.release(); },
        [](Input& in) {
          in.press({2, 2});
        }},
       "U Dh ",
       "U Dh "},
      {"released and pressed again inside one frame",
       {[](Input& in) {
         in.release();
         in.press({3, 3});
       }},
       "U Dh ",
       "U Dh "},
      {"a tap, then the pause key",
       {[](Input& in) {
         in.release();
         in.press({4, 4});
         in.release();
         in.setKey("escape", true);
         in.setKey("escape", false);
       }},
       "U DUK ",
       "U DUK "},
  };
  for (const Case& c : cases) {
    log->fixedSeen.clear();
    log->frameSeen.clear();
    // Right after a fixed step, so that the acts all land before the next one.
    while (loop.services().time.fixedTime + 1e-9 < loop.services().time.time) frame();
    for (const auto& act : c.acts) frame(act);
    frames(30);
    EXPECT_EQ(log->fixedSeen, c.fixedSeen) << c.what;
    EXPECT_EQ(log->frameSeen, c.frameSeen) << c.what;
  }
}

TEST_F(InputEdgesTest, AKeyTappedBetweenTwoFramesIsPressedOnceForEachReader) {
  for (const int fps : {30, 144}) {
    frameSeconds = 1.0 / fps;
    loop.load(0);
    for (int i = 0; i < 6; ++i) {
      frame([](Input& in) {
        in.setKey("escape", true);
        in.setKey("escape", false);
      });
      frames(fps / 2);
    }
    EXPECT_EQ(log->frameKeys, 6) << fps << " fps";
    EXPECT_EQ(log->fixedKeys, 6) << fps << " fps";
    EXPECT_FALSE(input().keyHeld("escape"));
  }
}

TEST_F(InputEdgesTest, TapsWhileTheFixedStepsWaitAreKeptUpToALimitAndEndReleased) {
  loop.services().time.paused = true;
  for (int i = 0; i < 20; ++i) {
    frame([](Input& in) { in.press({5, 5}); });
    frame([](Input& in) { in.release(); });
  }
  EXPECT_EQ(log->fixedDowns, 0);
  loop.services().time.paused = false;
  frames(60);
  EXPECT_GE(log->fixedDowns, 1);
  EXPECT_LE(log->fixedDowns, int(InputLatch::MaxGroups));
  EXPECT_EQ(log->fixedUps, log->fixedDowns);
  EXPECT_EQ(log->fixedSeen.substr(log->fixedSeen.size() - 3), "DU ") << "not left held";
}

}  // namespace
}  // namespace pounce

/*
 * Runs coroutines and delayed calls on a component and checks when they resume, what ends them and
 * how methods are called by name. Sequencer notes its progress in `steps`, and the fixture's
 * step() moves game time on and resumes the waits in a fixed order within each frame. Calls by
 * name go through the methods registered in reflect(), which also check the argument and start
 * routines.
 */
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace pounce {
namespace {

struct Sequencer : Component {
  POUNCE_COMPONENT(Sequencer)
  std::vector<std::string> steps;
  int pings = 0;
  float lastNumber = 0;

  // Only methods registered here can be called by name, and the error for an unknown name lists
  // them in this order. Inner is left out, so it runs only when started or awaited directly.
  static void reflect(Reflector<Sequencer>& r) {
    r.method("Ping", &Sequencer::Ping)
        .method("Number", &Sequencer::Number)
        .method("Run", &Sequencer::Run)
        .method("Repeat", &Sequencer::Repeat);
  }
  void Ping() { ++pings; }
  void Number(float v) { lastNumber = v; }
  void Repeat(int times) { lastTimes = times; }
  int lastTimes = 0;
  Routine Inner() {
    steps.push_back("inner");
    co_await seconds(0.5);
    steps.push_back("inner done");
  }
  // Goes through a wait for the next frame, a nested routine with a timed wait, and a wait for the
  // end of the frame, leaving a step after each.
  Routine Run() {
    steps.push_back("begin");
    co_await nextFrame();
    steps.push_back("next frame");
    co_await Inner();
    steps.push_back("after inner");
    co_await endOfFrame();
    steps.push_back("end of frame");
  }
};

// The scene lives in a base class, so it exists before the node and component are made from it. It
// wakes in the constructor body, once the component is in place.
struct RoutineTest : ::testing::Test, testing::SceneFixture {
  Node& node = scene->createNode("Seq");
  Sequencer& seq = node.addComponent<Sequencer>();
  RoutineTest() { scene->wake(); }
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenFollowsGameTime) {
  seq.startRoutine(seq.Run());
  EXPECT_EQ(seq.steps, (std::vector<std::string>{"begin"}));
  step();
  // One step gets through "next frame" and on into Inner: awaiting a routine runs it at once, up
  // to its own first wait.
  EXPECT_EQ(seq.steps.back(), "inner");
  stepFor(0.45);
  EXPECT_EQ(seq.steps.back(), "inner");
  stepFor(0.1);
  // The last three steps fall in one frame: the timed wait ends, Run goes on at once, and its
  // end-of-frame wait is resumed later in the same step().
  EXPECT_EQ(seq.steps, (std::vector<std::string>{"begin", "next frame", "inner", "inner done",
                                                 "after inner", "end of frame"}));
  EXPECT_EQ(scene->routines().count(), 0u);
}

TEST_F(RoutineTest, AWaitCountsFromTheMomentItBegins) {
  stepFor(0.5);
  services.time.time += 0.25;  // the frame has moved on since the routines last resumed
  // Begins at 0.75 s, so it is due at 1.25 s. The clock is then set back to 0.5 s: the first
  // stepFor reaches 1.0 s, too early, and the second 1.3 s.
  seq.startRoutine(seq.Inner());
  services.time.time -= 0.25;
  stepFor(0.5);
  EXPECT_EQ(seq.steps.back(), "inner") << "waits from when it began, not from the last resume";
  stepFor(0.3);
  EXPECT_EQ(seq.steps.back(), "inner done");
}

TEST_F(RoutineTest, StopAllEndsRoutinesButNotDelayedCalls) {
  seq.startRoutine(seq.Run());
  seq.invoke("Ping", 0.2);
  seq.stopAllRoutines();
  stepFor(1.0);
  EXPECT_EQ(seq.steps, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(seq.pings, 1);
}

TEST_F(RoutineTest, HidingTheNodeEndsItsRoutines) {
  seq.startRoutine(seq.Run());
  node.setActive(false);
  // Shown again before any frame runs, so the routine stays at "begin" because hiding ended it,
  // not because the node is still hidden.
  node.setActive(true);
  stepFor(1.0);
  EXPECT_EQ(seq.steps.size(), 1u);
}

TEST_F(RoutineTest, RoutineEndsWithItsNode) {
  seq.startRoutine(seq.Run());
  node.destroy();
  step();
  EXPECT_EQ(scene->routines().count(), 0u);
}

TEST_F(RoutineTest, DelayedCallByNameRunsOnceWhenDue) {
  seq.invoke("Ping", 0.5);
  stepFor(0.45);
  EXPECT_EQ(seq.pings, 0);
  stepFor(0.1);
  EXPECT_EQ(seq.pings, 1);
  // Another second shows that the call does not repeat.
  stepFor(1.0);
  EXPECT_EQ(seq.pings, 1);
}

TEST_F(RoutineTest, UnknownDelayedCallWarnsOnceNamingTypeAndMethod) {
  std::vector<std::string> warnings;
  log::setListener([&](log::Level l, std::string_view t) {
    if (l == log::Level::Warning) warnings.emplace_back(t);
  });
  seq.invoke("powereffectOff", 1.5);
  stepFor(2.0);
  // The listener holds a reference to the local `warnings`, so it must be removed before the test
  // returns.
  log::setListener({});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Sequencer"), std::string::npos);
  EXPECT_NE(warnings[0].find("powereffectOff"), std::string::npos);
  EXPECT_EQ(scene->pendingCalls(), 0u);
}

TEST_F(RoutineTest, CallByNameChecksTheArgument) {
  // call() returns an empty string on success and the reason as text on refusal.
  EXPECT_EQ(seq.call("Number", Value{2.5}), "");
  EXPECT_FLOAT_EQ(seq.lastNumber, 2.5f);
  EXPECT_NE(seq.call("Number", Value{std::string("x")}).find("takes a finite number"),
            std::string::npos);
  EXPECT_NE(seq.call("Ping", Value{true}).find("no argument"), std::string::npos);
  const std::string err = seq.call("Nope");
  EXPECT_NE(err.find("Ping, Number, Run, Repeat"), std::string::npos) << err;
  EXPECT_EQ(seq.call("Run"), "");
  EXPECT_EQ(seq.steps.front(), "begin") << "a routine called by name starts on its component";
}

// Checks both ends of the int range, one step beyond each, and values with no whole or finite
// form. A double holds all these limits exactly, so 2147483648 really is one too many and not a
// rounding of the largest int.
TEST_F(RoutineTest, NumberArgumentsMustFitTheParameter) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string whole = "Sequencer.Repeat takes a whole number from -2147483648 to 2147483647";
  const std::string finite = "Sequencer.Number takes a finite number from -3.4028235e+38";
  struct Case {
    const char* method;
    double argument;
    std::string refusal;  // empty: taken
  };
  const Case cases[] = {
      {"Repeat", 3, ""},
      {"Repeat", 2147483647, ""},
      {"Repeat", -2147483648.0, ""},
      {"Repeat", 2147483648.0, whole + ", not the number 2147483648"},
      {"Repeat", -2147483649.0, whole},
      {"Repeat", 1e300, whole + ", not the number 1e+300"},
      {"Repeat", -inf, whole + ", not the number -inf"},
      {"Repeat", nan, whole + ", not the number nan"},
      {"Repeat", 2.5, whole},
      {"Number", -1e30, ""},
      {"Number", 1e300, finite},
      {"Number", inf, finite},
      {"Number", nan, finite},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a value left by an earlier call cannot pass for this one, and
    // a refused call can be seen to have changed nothing.
    seq.lastTimes = 0;
    seq.lastNumber = 0;
    const std::string err = seq.call(c.method, Value{c.argument});
    if (c.refusal.empty()) {
      EXPECT_EQ(err, "") << c.method << " " << c.argument;
      // Both sides are compared as float: 2147483647 rounds to 2147483648 on either side, so the
      // comparison still holds.
      EXPECT_EQ(std::string(c.method) == "Repeat" ? seq.lastTimes : seq.lastNumber,
                static_cast<float>(c.argument));
    } else {
      // Compares only the start of the message, so a case may give as much of the text as it cares
      // about.
      EXPECT_EQ(err.substr(0, c.refusal.size()), c.refusal) << c.method << " " << c.argument;
      EXPECT_EQ(seq.lastTimes, 0);
      EXPECT_EQ(seq.lastNumber, 0.0f);
    }
  }
}

}  // namespace
}  // namespace pounce

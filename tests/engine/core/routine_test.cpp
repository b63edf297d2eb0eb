#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

struct Sequencer : Component {
  POUNCE_COMPONENT(Sequencer)
  std::vector<std::string> steps;
  int pings = 0;
  float lastNumber = 0;

  static void reflect(Reflector<Sequencer>& r) {
    r.method("Ping", &Sequencer::Ping)
        .method("Number", &Sequencer::Number)
        .method("Run", &Sequencer::Run);
  }
  void Ping() { ++pings; }
  void Number(float v) { lastNumber = v; }
  Routine Inner() {
    steps.push_back("inner");
    co_await seconds(0.5);
    steps.push_back("inner done");
  }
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

struct RoutineTest : ::testing::Test, testing::SceneFixture {
  Node& node = scene->createNode("Seq");
  Sequencer& seq = node.addComponent<Sequencer>();
  RoutineTest() { scene->wake(); }
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenFollowsGameTime) {
  seq.startRoutine(seq.Run());
  EXPECT_EQ(seq.steps, (std::vector<std::string>{"begin"}));
  step();
  EXPECT_EQ(seq.steps.back(), "inner");
  stepFor(0.45);
  EXPECT_EQ(seq.steps.back(), "inner");
  stepFor(0.1);
  EXPECT_EQ(seq.steps, (std::vector<std::string>{"begin", "next frame", "inner", "inner done",
                                                 "after inner", "end of frame"}));
  EXPECT_EQ(scene->routines().count(), 0u);
}

TEST_F(RoutineTest, AWaitCountsFromTheMomentItBegins) {
  stepFor(0.5);
  services.time.time += 0.25;  // the frame has moved on since the routines last resumed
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
  log::setListener({});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Sequencer"), std::string::npos);
  EXPECT_NE(warnings[0].find("powereffectOff"), std::string::npos);
  EXPECT_EQ(scene->pendingCalls(), 0u);
}

TEST_F(RoutineTest, CallByNameChecksTheArgument) {
  EXPECT_EQ(seq.call("Number", Value{2.5}), "");
  EXPECT_FLOAT_EQ(seq.lastNumber, 2.5f);
  EXPECT_NE(seq.call("Number", Value{std::string("x")}).find("takes a number"), std::string::npos);
  EXPECT_NE(seq.call("Ping", Value{true}).find("no argument"), std::string::npos);
  const std::string err = seq.call("Nope");
  EXPECT_NE(err.find("Ping, Number, Run"), std::string::npos) << err;
  EXPECT_EQ(seq.call("Run"), "");
  EXPECT_EQ(seq.steps.front(), "begin") << "a routine called by name starts on its component";
}

}  // namespace
}  // namespace pounce

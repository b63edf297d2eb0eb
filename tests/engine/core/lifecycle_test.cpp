/*
 * Checks when the scene makes its lifecycle calls and in what order, by letting components write
 * each call into a shared log. Tests build nodes, wake the scene and run whole frames with step(),
 * then compare the log with the expected sequence. Recorder does the logging, while Quiet and
 * BusyQuiet cover types with and without an update. The log pointer must be set before a
 * component's first lifecycle call.
 */
#include "engine/core/reflect.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

// Records each lifecycle call with its node name, so tests can check the order.
struct Recorder : Component {
  POUNCE_COMPONENT(Recorder)
  static void reflect(Reflector<Recorder>&) {}
  // note() follows this pointer unchecked, so it must be set before the component awakes.
  std::vector<std::string>* log = nullptr;
  void note(const char* what) { log->push_back(node().name() + ":" + what); }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

// No update phase of its own: the scene stops calling it.
struct Quiet : Component {
  POUNCE_COMPONENT(Quiet)
  static void reflect(Reflector<Quiet>&) {}
};

// A subclass without its own reflected type shares Quiet's and still has an update.
struct BusyQuiet : Quiet {
  int updates = 0;
  void update() override { ++updates; }
};

struct CallLog {
  std::vector<std::string> log;
};

// The log is a base listed before the scene so it outlives the scene's teardown calls.
struct LifecycleTest : ::testing::Test, CallLog, testing::SceneFixture {
  // The pointer is set only after addComponent() returns, so use this before scene->wake() or on
  // an inactive node, where awake() has not run yet.
  Recorder& add(Node& n) {
    auto& r = n.addComponent<Recorder>();
    r.log = &log;
    return r;
  }
};

TEST_F(LifecycleTest, EveryComponentWakesBeforeAnyStarts) {
  Node& a = scene->createNode("A");
  Node& b = scene->createNode("B");
  add(a);
  add(b);
  scene->wake();
  step();
  // Awake and enable come as a pair for each component, but no start runs until both have woken,
  // so a start may rely on other components being awake.
  EXPECT_EQ(log, (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable", "A:start",
                                           "B:start", "A:update", "B:update"}));
}

TEST_F(LifecycleTest, InactiveNodeWakesOnlyWhenShownAndStartsInTheSameFrame) {
  Node& level = scene->createNode("Level");
  level.setActive(false);
  Node& cat = scene->createNode("Cat", &level);
  add(cat);
  scene->wake();
  step();
  EXPECT_TRUE(log.empty());
  // Showing the parent wakes the child inside this call; start and update wait for the next
  // step().
  level.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Cat:awake", "Cat:enable"}));
  step();
  EXPECT_EQ(log.back(), "Cat:update");
  level.setActive(false);
  EXPECT_EQ(log.back(), "Cat:disable");
  log.clear();
  step();
  EXPECT_TRUE(log.empty()) << "hidden nodes get no updates";
}

TEST_F(LifecycleTest, TypesWithoutAnUpdateAreLeftOutAndTheRestKeepTheirOrder) {
  Node& a = scene->createNode("A");
  add(a);
  scene->createNode("Q").addComponent<Quiet>();
  Recorder& b = add(scene->createNode("B"));
  auto& busy = scene->createNode("Busy").addComponent<BusyQuiet>();
  scene->wake();
  step();
  // A set bit marks a phase the type does not override. Checked after a step, when the scene has
  // already run its updates once.
  EXPECT_NE(typeInfoOf<Quiet>().quietPhases & kQuietUpdate, 0);
  EXPECT_NE(typeInfoOf<Quiet>().quietPhases & kQuietLateUpdate, 0);
  EXPECT_EQ(typeInfoOf<Recorder>().quietPhases & kQuietUpdate, 0);
  // Switched off and on again, and one added later: all still updated, in creation order.
  b.setEnabled(false);
  step();
  log.clear();
  b.setEnabled(true);
  Node& c = scene->createNode("C");
  // Hidden first so that add() can set the log before the node wakes; adding to an active node in
  // a woken scene would be too early for that.
  c.setActive(false);
  add(c);
  c.setActive(true);
  step();
  // B is enabled again but not started again, and it takes back its place between A and C instead
  // of moving to the end.
  EXPECT_EQ(log, (std::vector<std::string>{"B:enable", "C:awake", "C:enable", "C:start", "A:update",
                                           "B:update", "C:update"}));
  // One update for each of the three steps, although BusyQuiet shares the type info that marks
  // Quiet's update as quiet.
  EXPECT_EQ(busy.updates, 3);
}

TEST_F(LifecycleTest, DestroyedNodeIsRemovedAtFrameEndAndRefsReadEmpty) {
  Node& n = scene->createNode("Doomed");
  Node& child = scene->createNode("Child", &n);
  // The recorder sits on the child, so its destroy entry shows that destroying the parent takes
  // the children along.
  Recorder& r = add(child);
  scene->wake();
  Ref<Node> ref(&n);
  Ref<Recorder> cref(&r);
  n.destroy();
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(scene->find("/Doomed"), nullptr);
  EXPECT_EQ(log.back(), "Child:destroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  Node& n = scene->createNode("Later");
  scene->wake();
  Ref<Node> ref(&n);
  n.destroy(0.5);
  // 27 frames of 1/60 s reach 0.45 s; the six after them reach 0.55 s, past the delay of 0.5 s.
  stepFor(0.45);
  EXPECT_TRUE(ref);
  stepFor(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  Node& n = scene->createNode("N");
  Recorder& r = add(n);
  // Disabled before waking: awake still runs, but enable and start are held back until it is
  // switched on.
  r.setEnabled(false);
  scene->wake();
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"N:awake"}));
  r.setEnabled(true);
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"N:awake", "N:enable", "N:start", "N:update"}));
}

TEST_F(LifecycleTest, PathsAndFind) {
  Node& a = scene->createNode("A");
  Node& b = scene->createNode("B", &a);
  scene->createNode("C", &b);
  EXPECT_EQ(scene->find("/A/B/C")->path(), "/A/B/C");
  EXPECT_EQ(a.find("B/C"), scene->find("A/B/C"));
  // The path climbs from B to its parent A, then goes down to B again.
  EXPECT_EQ(b.find("../B"), &b);
  EXPECT_EQ(scene->find("/A/X"), nullptr);
}

}  // namespace
}  // namespace pounce

// The engine's contracts: an empty Ref, a routine started by the wrong component, and the
// scene's services used from a thread that does not own them abort with a message saying what
// to do instead. Builds without contracts skip the death tests.
#include "engine/core/contract.h"
#include "engine/core/reflect.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace pounce {
namespace {

struct Waiter : Component {
  POUNCE_COMPONENT(Waiter)
  int steps = 0;
  static void reflect(Reflector<Waiter>& /*r*/) {}
  Routine Wait() {
    ++steps;
    co_await seconds(1.0);
    ++steps;
  }
};

struct ContractTest : ::testing::Test, testing::SceneFixture {
  void SetUp() override {
    if (!contract::kChecked) GTEST_SKIP() << "contracts are checked in debug and sanitizer builds";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  Node& node = scene->createNode("A");
  Waiter& a = node.addComponent<Waiter>();
  Waiter& b = scene->createNode("B").addComponent<Waiter>();
};

TEST_F(ContractTest, FollowingAnEmptyRefAborts) {
  Ref<Node> never;
  EXPECT_DEATH((void)never->name(), "an empty Ref<pounce::Node> was followed");
  Ref<Waiter> gone(&b);
  b.node().destroy();
  step();
  EXPECT_FALSE(gone);
  EXPECT_DEATH((void)(*gone).steps, "an empty Ref<pounce::.*Waiter> was followed");
}

TEST_F(ContractTest, ARoutineBelongsToTheComponentWhoseMethodItIs) {
  scene->wake();
  a.startRoutine(a.Wait());                                     // its own: fine
  a.startRoutine([]() -> Routine { co_await nextFrame(); }());  // a lambda has no author
  EXPECT_EQ(scene->routines().count(), 2u);
  EXPECT_DEATH(a.startRoutine(b.Wait()),
               R"(\[/A\] Waiter started a routine of Waiter on /B; start it with that )"
               R"(component's own startRoutine)");
}

// Runs `touch` on a thread of its own and waits for it.
void onAnotherThread(const std::function<void()>& touch) {
  std::thread other(touch);
  other.join();
}

TEST_F(ContractTest, TheSceneAndItsServicesStayOnTheirThread) {
  services.events.addSink([](const std::string&) {});
  const struct {
    const char* what;
    std::function<void()> touch;
  } cases[] = {
      {"the event stream was written",
       [&] {
         services.events.emit({{"type", "x"}});
       }},
      {"the service registry was read", [&] { (void)services.find<Waiter>(); }},
      {"the service registry was changed", [&] { services.provide<Waiter>(&a); }},
      {"the run's state was used", [&] { (void)services.state<int>(); }},
      {R"(the scene graph was changed \(a node was made\))", [&] { scene->createNode("C"); }},
      {R"(the scene graph was changed \(a node was switched\))", [&] { node.setActive(false); }},
      {"the scene's components were updated", [&] { scene->runUpdates(); }},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(onAnotherThread(c.touch),
                 std::string("core: ") + c.what + " on a thread that does not own it; use it")
        << c.what;
  }
}

TEST_F(ContractTest, AHandoverLendsTheServicesAndGivesThemBack) {
  std::vector<std::string> lines;
  services.events.addSink([&](const std::string& line) { lines.push_back(line); });
  onAnotherThread([&] {
    const ServicesHandover lent(services);
    scene->createNode("Built there");
    services.events.emit({{"type", "built"}});
  });
  services.events.emit({{"type", "back"}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("built"), std::string::npos);
  EXPECT_DEATH(onAnotherThread([&] {
                 services.events.emit({{"type", "late"}});
               }),
               "the event stream was written on a thread that does not own it");
}

}  // namespace

// Posting is open to every thread, so it is tested whether contracts are checked or not.
TEST(EventStreamPost, LinesFromOtherThreadsWaitForTheOwnerInOrder) {
  EventStream stream;
  std::vector<std::string> lines;
  stream.addSink([&](const std::string& line) { lines.push_back(line); });
  std::thread other([&] {
    stream.post({{"n", 1}});
    stream.post({{"n", 2}});
  });
  other.join();
  EXPECT_TRUE(lines.empty()) << "nothing reaches a sink from another thread";
  stream.post({{"n", 3}});  // on the owner: the waiting ones go first
  stream.flushPosted();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"frame":0,"time":0.0,"n":1})");
  EXPECT_EQ(lines[1], R"({"frame":0,"time":0.0,"n":2})");
  EXPECT_EQ(lines[2], R"({"frame":0,"time":0.0,"n":3})");
}

}  // namespace pounce

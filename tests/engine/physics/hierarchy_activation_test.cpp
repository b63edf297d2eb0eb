#include "engine/core/routine.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// Counts frames in a routine started on every enable, and writes down enables and disables.
class Ticker : public Component {
  POUNCE_COMPONENT(Ticker)
 public:
  std::vector<std::string> calls;
  int ticks = 0;
  void onEnable() override {
    calls.push_back("enable");
    startRoutine(tick());
  }
  void onDisable() override { calls.push_back("disable"); }
  static void reflect(Reflector<Ticker>&) {}

 private:
  Routine tick() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
};

struct Frames {
  PhysicsFixture& f;
  void run(int count) {
    for (int i = 0; i < count; ++i) {
      f.services.time.frameCount += 1;
      f.step();
      f.scene->routines().resumeTimed();
    }
  }
};

// House > Room > Cat, every level with components of its own, and a sibling after the cat.
TEST(HierarchyActivation, HidingAnAncestorReachesEveryComponentBelowIt) {
  for (const std::string hidden : {"House", "Room"}) {
    PhysicsFixture f;
    Node& house = f.node("House", {0, 0, 0});
    house.addComponent<ContactLog>();
    Node& room = f.node("Room", {0, 0, 0}, &house);
    room.addComponent<BoxCollider>().isTrigger = true;
    Node& cat = f.node("Cat", {0, 0, 0}, &room);
    auto& ticker = cat.addComponent<Ticker>();
    cat.addComponent<BoxCollider>();
    f.node("Bowl", {3, 0, 0}, &room).addComponent<SphereCollider>();
    Frames frames{f};
    frames.run(3);
    ASSERT_EQ(f.world.colliderCount(), 3u);
    ASSERT_EQ(ticker.calls, std::vector<std::string>{"enable"});

    Node& target = hidden == "House" ? house : room;
    target.setActive(false);
    EXPECT_EQ(f.world.colliderCount(), 0u) << hidden;
    EXPECT_EQ(ticker.calls, (std::vector<std::string>{"enable", "disable"})) << hidden;
    const int ticksWhenHidden = ticker.ticks;
    frames.run(5);
    EXPECT_EQ(ticker.ticks, ticksWhenHidden) << hidden << ": the routine stopped";

    target.setActive(true);
    EXPECT_EQ(f.world.colliderCount(), 3u) << hidden;
    EXPECT_EQ(ticker.calls, (std::vector<std::string>{"enable", "disable", "enable"})) << hidden;
    frames.run(5);
    EXPECT_GT(ticker.ticks, ticksWhenHidden + 4) << hidden << ": runs again";
  }
}

// Shows the house again the first time it is switched off.
struct Stubborn : Component {
  POUNCE_COMPONENT(Stubborn)
  Node* house = nullptr;
  bool showedAgain = false;
  void onDisable() override {
    if (showedAgain) return;
    showedAgain = true;
    house->setActive(true);
  }
  static void reflect(Reflector<Stubborn>&) {}
};

// A handler that shows the house again while it is being hidden wins: nothing below it, on
// either side of the handler, stays switched off.
TEST(HierarchyActivation, AHandlerThatShowsTheNodeAgainLeavesEverythingOn) {
  PhysicsFixture f;
  Node& house = f.node("House", {0, 0, 0});
  Node& room = f.node("Room", {0, 0, 0}, &house);
  room.addComponent<Stubborn>().house = &house;
  room.addComponent<BoxCollider>();
  Node& cat = f.node("Cat", {0, 0, 0}, &room);
  auto& ticker = cat.addComponent<Ticker>();
  cat.addComponent<BoxCollider>();
  f.node("Garden", {5, 0, 0}, &house).addComponent<BoxCollider>();
  f.step();
  ASSERT_EQ(f.world.colliderCount(), 3u);

  house.setActive(false);
  EXPECT_TRUE(house.activeInHierarchy());
  EXPECT_EQ(f.world.colliderCount(), 3u);
  EXPECT_EQ(ticker.calls, std::vector<std::string>{"enable"});
}

}  // namespace
}  // namespace pounce::testing

// The safety net under every level: a cat that leaves the floor ends the level as lost, once,
// and a level that has already ended is left as it is.
#include "cat/floor_safety_net.h"
#include "cat/cat_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

std::size_t fallLines(CatWorld& w) {
  std::size_t n = 0;
  for (const auto& e : w.world().events("log")) {
    n += e["text"].get<std::string>().find("fell below the floor") != std::string::npos;
  }
  return n;
}

TEST(FloorSafetyNetTest, ACatOffTheFloorLosesTheLevelOnceUnlessItHasEnded) {
  struct Case {
    const char* what;
    float x;  // the floor reaches to 20
    bool wonBefore;
    std::vector<std::string> results;
  };
  for (const Case& c :
       {Case{"on the floor", 0.0f, false, {}}, Case{"off the edge", 25.0f, false, {"lost"}},
        Case{"off the edge after a win", 25.0f, true, {"won"}}}) {
    SCOPED_TRACE(c.what);
    CatWorld w(
        {.extra = [](Scene&, CatController& cat) { cat.node().addComponent<FloorSafetyNet>(); }});
    w.game().gameStart = true;
    if (c.wonBefore) w.game().GameComplete();
    w.catNode().setPosition({c.x, 0.02f, 0.0f});
    w.seconds(4.0);
    EXPECT_EQ(w.results(), c.results);
    EXPECT_EQ(fallLines(w), c.results == std::vector<std::string>{"lost"} ? 1u : 0u);
  }
}

TEST(FloorSafetyNetTest, TheLossWaitsForTheCatToStayBelowForTheGraceTime) {
  CatWorld w({.extra = [](Scene&, CatController& cat) {
    auto& net = cat.node().addComponent<FloorSafetyNet>();
    net.lowestHeight = -1.0f;
    net.graceSeconds = 0.5f;
  }});
  w.game().gameStart = true;
  w.catNode().setPosition({25.0f, 0.02f, 0.0f});
  double below = -1.0;
  for (int frame = 0; frame < 240 && w.results().empty(); ++frame) {
    w.frames(1);
    if (below < 0.0 && w.catNode().position().y < -1.0f) below = 0.0;
    if (below >= 0.0) below += GameWorld::kFrame;
  }
  ASSERT_EQ(w.results(), std::vector<std::string>{"lost"});
  EXPECT_NEAR(below, 0.5, 2.0 * GameWorld::kFrame) << "lost half a second after passing the line";
}

}  // namespace
}  // namespace pounce::testing

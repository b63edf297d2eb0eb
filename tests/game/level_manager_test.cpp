/*
 * Checks how LevelManager1 turns the stored CurrentLevel into the level that is shown, and how it
 * moves that index. An index out of range stays stored as it is and is wrapped only to pick a
 * level. NextLevel and PrevLevel store a wrapped index, IncreaseCurrentLevelIndex an unwrapped
 * one.
 */
#include "game_scene.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

TEST(LevelManagerMod, IsNonNegativeForEveryDividend) {
  struct Case {
    int a, n, expected;
  };
  // In C++ % takes the sign of the dividend: -1 % 5 is -1, and adding 5 gives 4. The last case is
  // the smallest int, where the remainder by 7 is -2, so 5. It is written as a subtraction because
  // 2147483648 does not fit an int.
  for (const Case& c : {Case{-1, 5, 4}, Case{5, 5, 0}, Case{7, 5, 2}, Case{-6, 5, 4}, Case{0, 1, 0},
                        Case{-2147483647 - 1, 7, 5}}) {
    EXPECT_EQ(LevelManager1::Mod(c.a, c.n), c.expected) << c.a << " mod " << c.n;
  }
}

struct LevelTest : ::testing::Test {
  GameSceneRecipe description;
  std::unique_ptr<GameWorld> world;
  void start(int levels, std::optional<int> stored = std::nullopt) {
    description.levelNums.assign(static_cast<std::size_t>(levels), 1);
    // Without this, make_unique would build the new world while the old one is still alive.
    world.reset();  // one audio device at a time
    world = std::make_unique<GameWorld>([this](Scene& s) { buildGameScene(s, description); });
    if (stored) world->store().setInt("CurrentLevel", *stored);
    world->load();
    world->frames(1);
  }
  LevelManager1& manager() { return *world->scene().findComponent<LevelManager1>(); }
  // Node names count from 1 and indexes from 0, so index 0 is Level1.
  bool shown(int index) {
    return world->scene().find("/Levels/Level" + std::to_string(index + 1))->activeSelf();
  }
};

TEST_F(LevelTest, WithNothingStoredTheFirstLevelIsShown) {
  start(5);
  EXPECT_EQ(manager().CurrentLevel(), 0);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(1));
  EXPECT_EQ(manager().GetCurrentLevel(), manager().levels[0].get());
}

TEST_F(LevelTest, NextAndPrevWrapAroundTheList) {
  struct Case {
    int levels, from;
    bool next;
    int expected;
  };
  // With five levels, next from 4 gives 5 mod 5 = 0 and prev from 0 gives -1 mod 5 = 4. A single
  // level leads back to itself both ways.
  for (const Case& c : {Case{5, 4, true, 0}, Case{5, 0, false, 4}, Case{5, 2, true, 3},
                        Case{1, 0, true, 0}, Case{1, 0, false, 0}}) {
    start(c.levels, c.from);
    if (c.next) {
      manager().NextLevel();
    } else {
      manager().PrevLevel();
    }
    EXPECT_EQ(world->store().getInt("CurrentLevel", -1), c.expected)
        << c.levels << " levels from " << c.from << (c.next ? " next" : " prev");
  }
}

TEST_F(LevelTest, NextLevelHidesTheCurrentLevelAtOnce) {
  start(5, 1);
  ASSERT_TRUE(shown(1));
  manager().NextLevel();
  EXPECT_FALSE(shown(1));
  EXPECT_FALSE(shown(2)) << "the next level is shown by the reload, not here";
}

TEST_F(LevelTest, IncreaseDoesNotWrap) {
  start(5, 2);
  manager().IncreaseCurrentLevelIndex();
  EXPECT_EQ(manager().CurrentLevel(), 3);
  // The manager reads the store on each call, so this counts without a reload. Index 4 is the last
  // of five, and the increase gives 5, not 0.
  world->store().setInt("CurrentLevel", 4);
  manager().IncreaseCurrentLevelIndex();
  EXPECT_EQ(manager().CurrentLevel(), 5);
}

TEST_F(LevelTest, AnIndexPastTheEndShowsTheLevelItWrapsToAndStaysStored) {
  // 7 mod 5 = 2, and further down -1 mod 5 = 4.
  start(5, 7);
  EXPECT_TRUE(shown(2));
  EXPECT_EQ(manager().GetCurrentLevel(), manager().levels[2].get());
  EXPECT_EQ(manager().CurrentLevel(), 7);
  start(5, -1);
  EXPECT_TRUE(shown(4));
}

}  // namespace
}  // namespace pounce::testing

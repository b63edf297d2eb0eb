/*
 * Loads scenes whose Mover components name a template file in their spawn field, then makes copies
 * from the resulting prefab with instantiate. The tests follow a copy from its creation to its
 * waking: fields and references are set first, and awake runs only if the copy is active under its
 * parent. They also check that a faulty prefab template is reported by a load and by a later check
 * that shares the same asset library.
 */
#include "scene_test_fixture.h"

namespace pounce::testing {
namespace {

struct PrefabTest : SceneFileTest {
  void SetUp() override {
    SceneFileTest::SetUp();
    write("assets/templates/puff.json", R"({ "name": "Puff",
      "components": [ { "type": "Mover", "speed": 4, "target": "Spark" } ],
      "children": [ { "name": "Spark", "components": [ { "type": "Marker" } ] } ] })");
    // A spawner that may copy itself at run time: naming itself as a prefab is fine.
    write("assets/templates/spawner.json", R"({ "name": "Spawner",
      "components": [ { "type": "Mover", "spawn": "templates/spawner.json" } ] })");
    write("house.json", R"({ "nodes": [
      { "name": "Gun", "components": [ { "type": "Mover", "spawn": "templates/puff.json" } ] },
      { "name": "Cannon", "components": [ { "type": "Mover", "spawn": "templates/puff.json" } ] },
      { "template": "templates/spawner.json" } ] })");
  }
};

TEST_F(PrefabTest, ACopyMadeAtRunTimeWakesWithItsFieldsAndReferencesSet) {
  ASSERT_TRUE(load("house.json").ok());
  scene->wake();
  Mover& gun = component("/Gun");
  ASSERT_TRUE(gun.spawn);
  EXPECT_EQ(gun.spawn, component("/Cannon").spawn) << "one template file, one prefab";
  EXPECT_EQ(gun.spawn->name(), "Puff");
  // Taken after scene->wake(), so the Movers of the house are already counted. Puff has one Mover,
  // on its root, so two copies add exactly two.
  const int before = Mover::wakes;

  Node& first = gun.spawn->instantiate(*scene, &gun.node());
  Node& second = gun.spawn->instantiate(*scene, nullptr);
  EXPECT_EQ(Mover::wakes, before + 2);
  EXPECT_EQ(first.parent(), &gun.node());
  // A null parent makes the copy a root of the scene.
  EXPECT_EQ(second.parent(), nullptr);
  Mover& copy = *first.getComponent<Mover>();
  EXPECT_TRUE(copy.woke);
  EXPECT_FLOAT_EQ(copy.speedAtWake, 4.0f);
  EXPECT_TRUE(copy.targetAtWake) << "references are resolved before anything wakes";
  EXPECT_EQ(copy.target.get(), first.find("Spark"));
  EXPECT_EQ(second.getComponent<Mover>()->target.get(), second.find("Spark"))
      << "each copy is fresh";

  Mover& spawner = component("/Spawner");
  ASSERT_TRUE(spawner.spawn);
  Node& again = spawner.spawn->instantiate(*scene, nullptr);
  // The copy's spawn field holds the same prefab as the original, so a template that names itself
  // does not load without end.
  EXPECT_EQ(again.getComponent<Mover>()->spawn, spawner.spawn);
}

TEST_F(PrefabTest, ACopyUnderAnInactiveParentWaitsUntilShown) {
  ASSERT_TRUE(load("house.json").ok());
  scene->wake();
  Node& hidden = scene->createNode("Hidden");
  hidden.setActive(false);
  Node& copy = component("/Gun").spawn->instantiate(*scene, &hidden);
  // The scene is already awake here, so only the inactive parent holds the copy back; showing the
  // parent is what wakes it.
  EXPECT_FALSE(copy.getComponent<Mover>()->woke);
  hidden.setActive(true);
  EXPECT_TRUE(copy.getComponent<Mover>()->woke);
}

TEST_F(PrefabTest, ProblemsInAPrefabTemplateAreReportedOnEveryLoad) {
  write("assets/templates/bad_puff.json", R"({ "name": "BadPuff",
      "components": [ { "type": "Mover", "speed": 40 } ] })");
  write(
      "bad.json",
      R"({ "nodes": [ { "name": "Gun", "components": [ { "type": "Mover", "spawn": "templates/bad_puff.json" } ] } ] })");
  const std::vector<std::string> expected = {
      "assets/templates/bad_puff.json:2:42: /components/0/speed: expected a number from 0 to 10, "
      "found 40"};
  // This first load reads the template, and the checkScene call after it must give the same line
  // although the library already knows the prefab.
  EXPECT_EQ(lines(load("bad.json")), expected);
  EXPECT_EQ(lines(checkScene(dir / "bad.json", registry, assets)), expected)
      << "the checked prefab is cached with its problems";
}

}  // namespace
}  // namespace pounce::testing

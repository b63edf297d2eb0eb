/*
 * Writes scene files into the fixture's temporary folder and passes them through loadScene or
 * checkScene. A good file is compared with the nodes, fields and references it builds, and a bad
 * one with the exact text of its problem lines. Two rules run through the tests: a load with any
 * problem leaves the scene without new nodes, and no component wakes before its fields and
 * references are set. Whether a load wakes anything depends on whether scene->wake() was called
 * before it.
 */
#include "engine/math/euler.h"
#include "scene_test_fixture.h"

#include <glm/gtc/epsilon.hpp>

namespace pounce::testing {
namespace {

// All three components must agree within 1e-4. Exact equality would be too strict for the angles,
// which are turned into a quaternion and back.
bool near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(SceneFileTest, ValidSceneBuildsTheTreeWithFieldsAndReferences) {
  write("assets/notes/hello.txt", "hello\n");
  // The references use each form of path: "/Level1/Dog" starts at the top of the scene, "." is the
  // component's own node, ".." its parent, and "../Dog" a sibling. Cat refers to Dog, which is
  // written after it, so a reference can't be resolved at the moment its field is read.
  write("house.json", R"({ "nodes": [
    { "name": "Level1", "tag": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "children": [
        { "name": "Cat", "tag": "Player",
          "components": [ { "type": "Mover", "speed": 3, "lives": 9, "label": "kitty", "home": [4, 5, 6],
                            "facing": [0, 180, 0], "steps": [1, 2.5], "gauge": { "level": 0.5, "label": "full" },
                            "target": "/Level1/Dog", "buddy": "../Dog", "note": "notes/hello.txt" } ],
          "children": [ { "name": "Tail", "active": false,
                          "components": [ { "type": "Mover", "enabled": false, "target": "..",
                                            "buddy": "/Level1/Cat", "note": "notes/./hello.txt" } ] } ] },
        { "name": "Dog", "components": [ { "type": "Mover", "target": "." }, { "type": "Marker" } ] }
      ] },
    { "name": "Empty" }
  ] })");
  const LoadReport report = load("house.json");
  // The test stops here if the load failed, because the lines below dereference nodes that would
  // not exist.
  ASSERT_TRUE(report.ok()) << report.text();

  ASSERT_EQ(scene->roots().size(), 2u);
  Node& level = *scene->find("/Level1");
  EXPECT_EQ(level.tag(), "Level");
  EXPECT_TRUE(near(level.localPosition(), {1, 2, 3}));
  EXPECT_TRUE(near(level.localEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(near(level.localScale(), {2, 2, 2}));
  EXPECT_TRUE(level.activeSelf());

  Mover& cat = component("/Level1/Cat");
  Node& dog = *scene->find("/Level1/Dog");
  EXPECT_EQ(cat.node().tag(), "Player");
  EXPECT_FLOAT_EQ(cat.speed, 3.0f);
  EXPECT_EQ(cat.lives, 9);
  EXPECT_EQ(cat.label, "kitty");
  EXPECT_TRUE(near(cat.home, {4, 5, 6}));
  EXPECT_TRUE(near(math::toEulerDegrees(cat.facing), {0, 180, 0}));
  EXPECT_EQ(cat.steps, (std::vector<float>{1.0f, 2.5f}));
  EXPECT_FLOAT_EQ(cat.gauge.level, 0.5f);
  EXPECT_EQ(cat.gauge.label, "full");
  EXPECT_EQ(cat.target.get(), &dog);
  // A reference to a component is written as the path of its node; the field then points to the
  // Mover found on that node.
  EXPECT_EQ(cat.buddy.get(), dog.getComponent<Mover>());
  ASSERT_TRUE(cat.note);
  EXPECT_EQ(cat.note->text, "hello");

  Mover& tail = component("/Level1/Cat/Tail");
  EXPECT_FALSE(tail.node().activeSelf());
  EXPECT_FALSE(tail.enabled());
  // Tail is a child of Cat, so ".." leads to Cat's node.
  EXPECT_EQ(tail.target.get(), &cat.node());
  EXPECT_EQ(tail.buddy.get(), &cat);
  EXPECT_EQ(tail.note, cat.note) << "one file, one shared asset";
  // "notes/hello.txt" and "notes/./hello.txt" are two spellings of one file, so the loader must
  // run once and both Movers must share the result.
  EXPECT_EQ(noteLoads, 1);
  EXPECT_EQ(component("/Level1/Dog").target.get(), &dog);
  EXPECT_NE(dog.getComponent<Marker>(), nullptr);

  // Nothing wakes during a load; on waking every field is already set.
  EXPECT_EQ(Mover::wakes, 0);
  scene->wake();
  EXPECT_TRUE(cat.woke);
  EXPECT_FLOAT_EQ(cat.speedAtWake, 3.0f);
  EXPECT_TRUE(cat.targetAtWake);
  EXPECT_FALSE(tail.woke) << "an inactive node's components wait until it is shown";
}

TEST_F(SceneFileTest, EveryProblemOfABrokenFileIsReportedAtItsPlace) {
  // The test loader fails on a file without a first line and gives "an empty note" as its error;
  // that text must turn up in the problem line.
  write("assets/notes/empty.txt", "");
  // Creates the templates folder without the none.json and missing.json named below, so those two
  // fail as missing files in a folder that does exist.
  write("assets/templates/nothing_here.txt", "");
  // One problem per line, so the expected places read off the text.
  write("broken.json", R"({ "nodes": [
  { "name": "Cat",
    "components": [
      { "type": "Mover", "speed": "fast",
        "sped": 2,
        "lives": 2.5, "label": 7,
        "home": [1, 2],
        "target": "/Cat/Nose",
        "buddy": "/Dog",
        "note": "../outside.txt",
        "spawn": "templates/none.json" },
      { "type": "Mover", "speed": 11, "note": "notes/empty.txt", "steps": [1, "two"] },
      { "type": "CatControler" },
      { "speed": 1 }
    ],
    "postion": [0, 0, 0],
    "active": "yes"
  },
  { "name": "Dog", "components": [ { "type": "Marker" } ] },
  { "name": "Pair", "children": [ { "name": "Twin" }, { "name": "Twin" } ],
    "components": [ { "type": "Mover", "target": "Twin" } ] },
  { "template": "templates/missing.json" },
  { "name": "A/B" }
] })");
  const LoadReport report = load("broken.json");
  // The lines follow the order of the text, by line and then by column, as 12:26, 12:39 and 12:79
  // show. A field is reported at its key and a list element at its own value, which is why steps/1
  // points to "two". The component without a "type" has no such key to point to, so its opening
  // brace at 14:7 is used.
  const std::vector<std::string> expected = {
      R"(broken.json:4:26: /nodes/0/components/0/speed: expected a number, found text "fast")",
      R"(broken.json:5:9: /nodes/0/components/0/sped: expected one of the fields of Mover: speed, lives, label, home, facing, steps, gauge, target, buddy, note, spawn, found "sped")",
      R"(broken.json:6:9: /nodes/0/components/0/lives: expected a whole number from -2147483648 to 2147483647, found number 2.5)",
      R"(broken.json:6:23: /nodes/0/components/0/label: expected a text, found number 7)",
      R"(broken.json:7:9: /nodes/0/components/0/home: expected an array of 3 numbers, found array [1,2])",
      R"(broken.json:8:9: /nodes/0/components/0/target: expected the path of a node, found "/Cat/Nose" (no node named "Nose" under /Cat))",
      R"(broken.json:9:9: /nodes/0/components/0/buddy: expected the path of a node with a Mover, found node /Dog without one)",
      R"(broken.json:10:9: /nodes/0/components/0/note: expected the path of a note in the assets folder, found "../outside.txt" (an asset path that leaves the assets folder))",
      R"(broken.json:11:9: /nodes/0/components/0/spawn: expected the path of a template file in the assets folder, found "templates/none.json" (no such file in the assets folder))",
      R"(broken.json:12:26: /nodes/0/components/1/speed: expected a number from 0 to 10, found 11)",
      R"(broken.json:12:39: /nodes/0/components/1/note: expected the path of a note in the assets folder, found "notes/empty.txt" (an empty note))",
      R"(broken.json:12:79: /nodes/0/components/1/steps/1: expected a number, found text "two")",
      R"(broken.json:13:9: /nodes/0/components/2/type: expected a component type: Marker, Mover, found text "CatControler")",
      R"(broken.json:14:7: /nodes/0/components/3: expected a "type" naming the component, found none)",
      R"(broken.json:16:5: /nodes/0/postion: expected one of the keys of a node: name, tag, active, position, rotation, scale, components, children, found "postion")",
      R"(broken.json:17:5: /nodes/0/active: expected true or false, found text "yes")",
      R"(broken.json:21:40: /nodes/2/components/0/target: expected the path of a node, found "Twin" (2 nodes named "Twin" under /Pair))",
      R"(broken.json:22:5: /nodes/3/template: expected the path of a template file in the assets folder, found "templates/missing.json" (no such file in the assets folder))",
      R"(broken.json:23:5: /nodes/4/name: expected a node name (a text without '/', not "." or ".."), found text "A/B")",
  };
  // The whole list is compared, so a fault that hides a later one, changes the order or is
  // reported twice fails the test.
  EXPECT_EQ(lines(report), expected);
  EXPECT_TRUE(scene->roots().empty()) << "a load with problems adds nothing";
  const std::string text = report.text();
  EXPECT_EQ(text.substr(0, dir.string().size()), dir.string())
      << "lines start with the file as given";
  // Every problem line ends with a newline, so the newlines in the text must number the same as
  // the problems.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(expected.size()));
}

// 1e39 is a fine double but an infinite float; a check that let it through would say "no
// problems" about a scene that then runs on infinities.
TEST_F(SceneFileTest, NumbersBeyondFloatRangeAreProblemsAtTheirPlace) {
  // The largest float is about 3.4028235e38, so 1e39 and -4e38 are both out of range though a
  // double holds them. The file tries this in a node's position, a record field, a vector, a
  // rotation and a list, so each kind of value needs the check.
  write("huge.json", R"({ "nodes": [ { "name": "Cat", "position": [0, 1e39, 0],
  "components": [ { "type": "Mover",
    "gauge": { "level": 1e39 },
    "home": [1, 2, -4e38],
    "facing": [0, 1e300, 0],
    "steps": [1, -1e39] } ] } ] })");
  const std::string range = "a finite number from -3.4028235e+38 to 3.4028235e+38";
  // A vector or rotation is one value: it is reported at its key and shown whole. A list is
  // checked element by element, so steps/1 is reported at the number itself, at 6:18.
  EXPECT_EQ(lines(load("huge.json")),
            (std::vector<std::string>{
                "huge.json:1:31: /nodes/0/position: expected an array of 3 numbers, each " + range +
                    ", found array [0,1e+39,0]",
                "huge.json:3:16: /nodes/0/components/0/gauge/level: expected " + range +
                    ", found number 1e+39",
                "huge.json:4:5: /nodes/0/components/0/home: expected an array of 3 numbers, "
                "each " +
                    range + ", found array [1,2,-4e+38]",
                "huge.json:5:5: /nodes/0/components/0/facing: expected an array of 3 Euler "
                "angles in degrees, each " +
                    range + ", found array [0,1e+300,0]",
                "huge.json:6:18: /nodes/0/components/0/steps/1: expected " + range +
                    ", found number -1e+39"}));
}

TEST_F(SceneFileTest, CheckingReportsWhatALoadWouldAndRunsNothing) {
  write("assets/templates/item.json",
        R"({ "name": "Item", "components": [ { "type": "Mover", "speed": 4 } ] })");
  write(
      "ok.json",
      R"({ "nodes": [ { "template": "templates/item.json" }, { "name": "B", "components": [ { "type": "Mover" } ] } ] })");
  write("bad.json",
        R"({ "nodes": [ { "name": "B", "components": [ { "type": "Mover", "lives": "x" } ] } ] })");
  // checkScene is given the registry and the assets but no scene, so it can't add nodes to the
  // fixture's scene.
  EXPECT_TRUE(checkScene(dir / "ok.json", registry, assets).ok());
  const LoadReport check = checkScene(dir / "bad.json", registry, assets);
  const LoadReport loaded = load("bad.json");
  // Both ways must give the same lines, so that a file which passes the check also loads.
  EXPECT_EQ(lines(check), lines(loaded));
  EXPECT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(Mover::wakes, 0);
}

TEST_F(SceneFileTest, AFileThatIsMissingOrNotASceneIsOneProblem) {
  write("list.json", "[1, 2]");
  write("extra.json", R"({ "nodes": [], "lights": [] })");
  // A folder with a .json name does exist, so it must be told apart from a file that is missing.
  std::filesystem::create_directories(dir / "folder.json");
  // Where no text could be read, the problem carries no line or column; the cases further down
  // were parsed and do have a place.
  EXPECT_EQ(lines(load("folder.json")),
            std::vector<std::string>{"folder.json: expected a JSON file, found a folder"});
  EXPECT_EQ(
      lines(load("nowhere.json")),
      std::vector<std::string>{"nowhere.json: expected a readable JSON file, found no such file"});
  EXPECT_EQ(
      lines(load("list.json")),
      std::vector<std::string>{
          "list.json:1:1: expected a scene: an object with a \"nodes\" array, found array [1,2]"});
  // An unknown key next to "nodes" is a problem and not ignored; 1:16 is the opening quote of
  // "lights".
  EXPECT_EQ(lines(load("extra.json")),
            std::vector<std::string>{"extra.json:1:16: /lights: expected only \"nodes\" at the top "
                                     "of a scene, found \"lights\""});
}

TEST_F(SceneFileTest, ALiveSceneGetsTheNodesOnlyWhenTheLoadIsClean) {
  // From here on the scene is awake, so a load must wake its own components without another call
  // to wake().
  scene->wake();
  write(
      "bad.json",
      R"({ "nodes": [ { "name": "A", "components": [ { "type": "Mover", "target": "/Nobody" } ] } ] })");
  write(
      "good.json",
      R"({ "nodes": [ { "name": "B", "components": [ { "type": "Mover", "speed": 2, "target": "/B" } ] } ] })");
  EXPECT_FALSE(load("bad.json").ok());
  EXPECT_EQ(Mover::wakes, 0) << "nothing of a failed load runs";
  // Clears out destroyed nodes first, so the search for /A looks at the scene as it stands after a
  // failed load has been tidied up.
  scene->removeDestroyed();
  EXPECT_EQ(scene->find("/A"), nullptr);

  ASSERT_TRUE(load("good.json").ok());
  Mover& b = component("/B");
  // Nothing called wake() after this load. The target "/B" is the Mover's own node, so it has to
  // be resolved after the node is built and before the Mover wakes.
  EXPECT_TRUE(b.woke);
  EXPECT_FLOAT_EQ(b.speedAtWake, 2.0f) << "components of a live load wake with their fields set";
  EXPECT_TRUE(b.targetAtWake);
}

}  // namespace
}  // namespace pounce::testing

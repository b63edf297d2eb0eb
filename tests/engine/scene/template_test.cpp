/*
 * Builds scenes from template files and checks how copies, overrides and nested templates combine.
 * Values are laid over each other from the inside out: the template's own fields come first, then
 * the overrides of a template that includes it, then those of the scene. References written in a
 * template resolve inside each copy, while those written in the scene may reach any node. The
 * other tests feed in faulty, circular and endlessly long templates and check that loading ends
 * with problem lines naming the file or the chain at fault.
 */
#include "scene_test_fixture.h"

#include <fmt/format.h>
#include <glm/gtc/epsilon.hpp>

namespace pounce::testing {
namespace {

struct TemplateTest : SceneFileTest {
  void SetUp() override {
    // The base class must run first: it creates the temporary folder that write() puts files in
    // and registers the Mover and Marker types.
    SceneFileTest::SetUp();
    // A cash item: its mover targets its own shine, relative to itself.
    write("assets/templates/cash_item.json", R"({ "name": "CashItem", "tag": "Cash",
      "components": [ { "type": "Mover", "speed": 1, "label": "item", "target": "Shine" } ],
      "children": [ { "name": "Shine", "components": [ { "type": "Marker" } ] } ] })");
    // A stack holds two items and overrides the second one.
    write("assets/templates/cash_stack.json", R"({ "name": "Stack",
      "children": [
        { "template": "templates/cash_item.json", "name": "Cash1" },
        { "template": "templates/cash_item.json", "name": "Cash2", "position": [0, 1, 0],
          "overrides": { "": { "components": { "Mover": { "speed": 2, "label": "second" } } } } }
      ] })");
  }
};

TEST_F(TemplateTest, CopiesTakeOverridesAndNestedTemplatesResolveInsideEachCopy) {
  // Keys under "overrides" are paths from the root of the copy: "Cash2/Shine" goes two levels
  // down, and "" is the root itself. The stack takes no "name" here, so it keeps "Stack" from its
  // template.
  write("house.json", R"({ "nodes": [
    { "template": "templates/cash_item.json", "name": "Loose", "position": [5, 0, 0],
      "children": [ { "name": "Extra" } ],
      "components": [ { "type": "Marker" } ] },
    { "template": "templates/cash_stack.json",
      "overrides": {
        "Cash2": { "components": { "Mover": { "speed": 3, "buddy": "../Cash1" } } },
        "Cash2/Shine": { "active": false },
        "Cash1": { "tag": "Spare", "components": { "Mover": { "enabled": false, "target": "/Loose/Extra" } } }
      } }
  ] })");
  const LoadReport report = load("house.json");
  ASSERT_TRUE(report.ok()) << report.text();

  Mover& loose = component("/Loose");
  EXPECT_EQ(loose.node().tag(), "Cash");
  EXPECT_EQ(loose.node().localPosition(), glm::vec3(5, 0, 0));
  // "Shine" is a relative path in the template, so it finds the child of this copy and not the one
  // under /Stack.
  EXPECT_EQ(loose.target.get(), scene->find("/Loose/Shine"));
  EXPECT_NE(scene->find("/Loose/Extra"), nullptr) << "an instance may add children";
  EXPECT_NE(loose.node().getComponent<Marker>(), nullptr) << "and components";

  Mover& cash1 = component("/Stack/Cash1");
  Mover& cash2 = component("/Stack/Cash2");
  // The overrides of Cash1 leave speed alone, so the template's 1 stays.
  EXPECT_FLOAT_EQ(cash1.speed, 1.0f);
  EXPECT_FALSE(cash1.enabled());
  EXPECT_EQ(cash1.node().tag(), "Spare");
  EXPECT_EQ(cash1.target.get(), scene->find("/Loose/Extra"))
      << "a scene override may reach outside the copy";
  // Speed passes through three layers: 1 in cash_item.json, 2 in cash_stack.json and 3 in the
  // scene.
  EXPECT_FLOAT_EQ(cash2.speed, 3.0f) << "the outer override wins over the nested one";
  EXPECT_EQ(cash2.label, "second") << "fields the outer override leaves keep the nested override";
  EXPECT_EQ(cash2.node().localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(cash2.target.get(), scene->find("/Stack/Cash2/Shine")) << "each copy's own child";
  // "../Cash1" starts at Cash2's node, goes up to Stack and down to its other child.
  EXPECT_EQ(cash2.buddy.get(), &cash1);
  // Both copies come from the same template, so hiding the Shine of one must leave the other's
  // shown, as the next line checks.
  EXPECT_FALSE(scene->find("/Stack/Cash2/Shine")->activeSelf());
  EXPECT_TRUE(scene->find("/Stack/Cash1/Shine")->activeSelf());
}

TEST_F(TemplateTest, ProblemsInsideTemplatesNameTheTemplateFile) {
  // Template paths are relative and stay inside the copy.
  write("assets/templates/leaky.json", R"({ "name": "Leaky",
  "components": [
    { "type": "Mover", "target": "../Outside" },
    { "type": "Mover", "target": "/Outside" },
    { "type": "Mover", "lives": "many" }
  ] })");
  // The "components" array is never closed. The text ends after column 56, so the end of the file
  // is reported at column 57.
  write("assets/templates/broken.json",
        R"({ "name": "Broken", "components": [ { "type": "Mover" } )");
  write("house.json", R"({ "nodes": [
  { "name": "Outside" },
  { "template": "templates/leaky.json" },
  { "template": "templates/leaky.json", "name": "Leaky2" },
  { "template": "templates/broken.json" },
  { "template": "templates/cash_item.json",
    "overrides": {
      "Sparkle": { "active": false },
      "Shine": { "components": { "Mover": { "speed": 1 } }, "colour": 3 },
      "": { "components": { "Mover": { "sped": 1 } } }
    } },
  { "template": "/etc/cash.json" },
  { "template": 7 }
] })");
  const LoadReport report = load("house.json");
  // Problems of the scene file come first, then those of the templates, with broken.json ahead of
  // leaky.json although the scene names leaky.json earlier. The double slash in
  // "/nodes/4/overrides//components" is the empty key "" of the root override. Shine has only a
  // Marker, so an override for a Mover there is refused even though the root has one.
  const std::vector<std::string> expected = {
      R"(house.json:8:7: /nodes/4/overrides/Sparkle: expected the path of a node in the template copy, found no node named "Sparkle" under the copy's root)",
      R"(house.json:9:34: /nodes/4/overrides/Shine/components/Mover: expected a component type the node "Shine" has: Marker, found "Mover")",
      R"(house.json:9:61: /nodes/4/overrides/Shine/colour: expected one of the keys of an override: name, tag, active, position, rotation, scale, components, found "colour")",
      R"(house.json:10:40: /nodes/4/overrides//components/Mover/sped: expected one of the fields of Mover: speed, lives, label, home, facing, steps, gauge, target, buddy, note, spawn, found "sped")",
      R"(house.json:12:5: /nodes/5/template: expected the path of a template file in the assets folder, found "/etc/cash.json" (an absolute path: asset paths are relative to the assets folder))",
      R"(house.json:13:5: /nodes/6/template: expected the path of a template file in the assets folder, found number 7)",
      R"(assets/templates/broken.json:1:57: expected ',' or ']', found the end of the file)",
      R"(assets/templates/leaky.json:3:24: /components/0/target: expected the path of a node, found "../Outside" (it leaves the template it is written in))",
      R"(assets/templates/leaky.json:4:24: /components/1/target: expected the path of a node, found "/Outside" (a path from the top of the scene, but paths in a template are relative))",
      R"(assets/templates/leaky.json:5:24: /components/2/lives: expected a whole number, found text "many")",
  };
  EXPECT_EQ(lines(report), expected)
      << "each template problem once, though the template is used twice";
}

TEST_F(TemplateTest, ATemplateThatIncludesItselfIsAProblemNotAHang) {
  write("assets/templates/a.json",
        R"({ "name": "A", "children": [ { "template": "templates/b.json" } ] })");
  // The loop is closed with the spelling "templates/./a.json". It has to be recognised as a.json,
  // or the two files would go on including each other.
  write("assets/templates/b.json", R"({ "name": "B", "children": [
    { "template": "templates/./a.json" } ] })");
  write("assets/templates/self.json", R"({ "template": "templates/self.json" })");
  write("house.json", R"({ "nodes": [ { "template": "templates/a.json" },
                                     { "template": "templates/self.json" } ] })");
  // The problem is placed at the "template" key that closes the loop, in b.json and not in a.json
  // or the scene, and the chain shows the path as it was written there.
  const std::vector<std::string> expected = {
      R"(assets/templates/b.json:2:7: /children/0/template: expected a template that does not include itself, found "templates/./a.json" (templates/a.json -> templates/b.json -> templates/./a.json))",
      R"(assets/templates/self.json:1:3: /template: expected a template that does not include itself, found "templates/self.json" (templates/self.json -> templates/self.json))",
  };
  EXPECT_EQ(lines(load("house.json")), expected);
}

// Long chains across files once overflowed the stack: the limits count through every file.
TEST_F(TemplateTest, ChainsOfTemplatesEndInOneProblemNamingTheChain) {
  // One way for a template to name the next. link is a format string, so doubled braces become
  // single ones in the JSON; files is the number of files written before the one that ends the
  // chain.
  struct Chain {
    std::string name, link, expected;
    int files;
  };
  for (
      const Chain& c :
      {Chain{"root", R"({{ "template": "templates/{}{}.json" }})", "nested at most 100 deep", 3000},
       Chain{"child",
             R"({{ "name": "N", "children": [ {{ "template": "templates/{}{}.json" }} ] }})",
             "nested at most 100 deep", 3000},
       Chain{
           "field",
           R"({{ "name": "N", "components": [ {{ "type": "Mover", "spawn": "templates/{}{}.json" }} ] }})",
           "a chain of templates named by fields longer than 16", 3000},
       // Ten copies of the next at every level: 10^8 nodes if nothing stopped it.
       Chain{
           "wide",
           R"({{ "name": "W", "children": [ {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0} ] }})",
           "at most 100000 nodes", 8}}) {
    // File i names file i + 1: root0.json names root1.json, and so on up to root2999.json, which
    // names root3000.json.
    for (int i = 0; i < c.files; ++i) {
      // The wide chain is formatted in two steps: first the link to the next file, then that link
      // is put in ten times through {0}. The inserted text is not parsed again, so its single
      // braces do no harm.
      const std::string link =
          c.name == "wide"
              ? fmt::format(R"({{ "template": "templates/{}{}.json" }})", c.name, i + 1)
              : fmt::format(fmt::runtime(c.link), c.name, i + 1);
      write(fmt::format("assets/templates/{}{}.json", c.name, i),
            c.name == "wide" ? fmt::format(fmt::runtime(c.link), link) : link);
    }
    // The last file is sound and names no other, so the length or size of the chain is the only
    // thing wrong, not a missing file.
    write(fmt::format("assets/templates/{}{}.json", c.name, c.files), R"({ "name": "End" })");
    write("house.json",
          fmt::format(R"({{ "nodes": [ {{ "template": "templates/{}0.json" }} ] }})", c.name));
    const LoadReport report = load("house.json");
    ASSERT_FALSE(report.ok()) << c.name;
    // The count must stay small even for the wide case, where the limit could otherwise be
    // reported once for each of a huge number of copies.
    EXPECT_LE(report.problems.size(), 20u) << report.text();
    const std::string text = report.text();
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    // Files 1 and 2 must appear next to each other, which shows that the message gives the steps
    // of the chain and not just the file where the limit was hit.
    EXPECT_NE(text.find("templates/" + c.name + "1.json -> templates/" + c.name + "2.json"),
              std::string::npos)
        << "names the chain: " << text;
  }
}

TEST_F(TemplateTest, ATemplateRootMayItselfBeACopyOfAnotherTemplate) {
  // A variant: the gold item is a cash item with a faster mover and its own tag.
  write("assets/templates/gold_item.json",
        R"({ "template": "templates/cash_item.json", "name": "Gold", "tag": "Gold",
      "overrides": { "": { "components": { "Mover": { "speed": 5, "buddy": "." } } } } })");
  write("house.json", R"({ "nodes": [ { "template": "templates/gold_item.json" } ] })");
  ASSERT_TRUE(load("house.json").ok());
  Mover& gold = component("/Gold");
  // The variant's own name and tag replace "CashItem" and "Cash" from the template below it.
  EXPECT_EQ(gold.node().tag(), "Gold");
  EXPECT_FLOAT_EQ(gold.speed, 5.0f);
  // "." in the root override means the root of the copy, so the Mover becomes its own buddy.
  EXPECT_EQ(gold.buddy.get(), &gold);
  // The target was written in cash_item.json and no override touches it, so it must still resolve
  // to Shine through two levels of templates.
  EXPECT_EQ(gold.target.get(), scene->find("/Gold/Shine"));
}

}  // namespace
}  // namespace pounce::testing

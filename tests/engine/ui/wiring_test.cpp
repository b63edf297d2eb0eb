// The by-name calls that controls carry, assigned from scene data through the reflected field,
// exactly as the scene loader does it.
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

using testing::Recorder;
using testing::UiFixture;

// Collects the load errors with their data paths, resolving node paths in the scene.
struct RecordingContext : FieldContext {
  explicit RecordingContext(Scene& s) : scene(s) {}
  Scene& scene;
  // The steps from the field down to the value being read, kept as a stack by push and pop.
  std::vector<std::string> path;
  std::vector<std::string> errors;

  // Joins the current path in front of the message, so the steps onClick, 0 and method read as
  // "/onClick/0/method". The text is built at once, because the path changes as loading goes on.
  void error(std::string_view expected, std::string_view found) override {
    std::string at;
    for (const auto& p : path) {
      at += "/" + p;
    }
    errors.push_back(fmt::format("{}: expected {}, found {}", at, expected, found));
  }
  void push(std::string_view s) override { path.emplace_back(s); }
  void pop() override { path.pop_back(); }
  // Reports a missing node here, while the path still points at the offending value, and returns
  // null to the loader.
  Node* resolveNode(std::string_view p) override {
    Node* n = scene.find(p);
    if (!n) {
      error("the path of a node", fmt::format("\"{}\"", p));
    }
    return n;
  }
  // The fields loaded in these tests hold calls and an enum name, so assets and prefabs have
  // nothing to supply.
  std::shared_ptr<void> loadAsset(std::type_index, std::string_view) override { return nullptr; }
  std::shared_ptr<const Prefab> loadPrefab(std::string_view) override { return nullptr; }
};

// The nodes are built in the constructor, ahead of each test body. The scene is never woken: the
// calls are bound and checked while the field is assigned, without a running frame. The data
// addresses the recorder's node as "/Manager".
struct WiringTest : ::testing::Test, UiFixture {
  Node* root = nullptr;
  Node* target = nullptr;
  Recorder* recorder = nullptr;

  WiringTest() {
    root = &canvas();
    target = &scene->createNode("Manager");
    recorder = &target->addComponent<Recorder>();
  }
  /// Assigns `data` to the field `field` of a control the way a scene file sets it.
  template <class Control>
  std::vector<std::string> load(Control& control, const char* field, const nlohmann::json& data) {
    RecordingContext ctx(*scene);
    // assign() receives only the value, so the field's name is pushed by hand to make error paths
    // begin with it.
    ctx.push(field);
    typeInfoOf<Control>().field(field)->assign(static_cast<Component*>(&control), data, ctx);
    return ctx.errors;
  }
};

// One list covers a call without an argument, one with a number and one with text.
TEST_F(WiringTest, SoundWiringLoadsBound) {
  Node& n = box("Start", *root, {540, 960}, {300, 120});
  auto& button = n.addComponent<Button>();
  const auto errors = load(button, "onClick", nlohmann::json::parse(R"([
    {"target": "/Manager", "component": "Recorder", "method": "Hit"},
    {"target": "/Manager", "component": "Recorder", "method": "Count", "argument": 3},
    {"target": "/Manager", "component": "Recorder", "method": "Say", "argument": "hi"}])"));
  // The streamed operands are evaluated only when the expectation fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(button.onClick.size(), 3u);
  // The call already holds the component itself after loading, not just its name.
  EXPECT_EQ(button.onClick[0].bound.get(), recorder);
  // The JSON has the integer 3, but the argument is kept as a floating-point number.
  EXPECT_EQ(button.onClick[1].argument, Value{3.0});
}

// One row of the table: the name becomes the end of the test's name, so it must be unique and made
// of letters, digits or underscores. Each entry of mustMention has to occur somewhere in the one
// error reported.
struct BadWiring {
  const char* name;
  const char* data;
  std::vector<std::string> mustMention;
};

// WiringTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadWiringTable : public WiringTest, public ::testing::WithParamInterface<BadWiring> {};

// Exactly one error is expected per row, so a mistake must not set off further complaints about
// the same call. The count is an ASSERT because errors[0] is read next.
TEST_P(BadWiringTable, IsALoadErrorThatSaysWhatIsValid) {
  Node& n = box("Start", *root, {540, 960}, {300, 120});
  auto& button = n.addComponent<Button>();
  const auto errors = load(button, "onClick", nlohmann::json::parse(GetParam().data));
  ASSERT_EQ(errors.size(), 1u);
  for (const std::string& word : GetParam().mustMention) {
    EXPECT_NE(errors[0].find(word), std::string::npos)
        << errors[0] << "\n  should mention: " << word;
  }
}

// Each row spoils a single thing, and the expected words pin down both the data path and the list
// of valid choices. "Hit, Count, Say, Flag" follows the order in which Recorder registers its
// methods, so reordering them there changes this text. The value 1e300 is a finite double but lies
// beyond the float that Count takes, so the range is checked against the parameter's type and not
// just the JSON number.
INSTANTIATE_TEST_SUITE_P(
    Wiring, BadWiringTable,
    ::testing::Values(
        BadWiring{
            "UnknownMethod",
            R"([{"target": "/Manager", "component": "Recorder", "method": "Hti"}])",
            {"/onClick/0/method", "Recorder", "/Manager", "Hit, Count, Say, Flag", "\"Hti\""}},
        BadWiring{"UnknownComponent",
                  R"([{"target": "/Manager", "component": "GameManager", "method": "Hit"}])",
                  {"/onClick/0/component", "a component of /Manager: Recorder", "\"GameManager\""}},
        BadWiring{"MissingNode",
                  R"([{"target": "/Nobody", "component": "Recorder", "method": "Hit"}])",
                  {"/onClick/0/target", "\"/Nobody\""}},
        BadWiring{
            "ArgumentForNone",
            R"([{"target": "/Manager", "component": "Recorder", "method": "Hit", "argument": 1}])",
            {"/onClick/0/argument", "Recorder.Hit takes none", "number 1"}},
        BadWiring{
            "WrongArgumentKind",
            R"([{"target": "/Manager", "component": "Recorder", "method": "Count", "argument": "x"}])",
            {"a number", "text \"x\""}},
        BadWiring{
            "NumberBeyondTheParameter",
            R"([{"target": "/Manager", "component": "Recorder", "method": "Count", "argument": 1e300}])",
            {"/onClick/0/argument",
             "a finite number from -3.4028235e+38 to 3.4028235e+38 "
             "(Recorder.Count takes one)",
             "number 1e+300"}},
        // A button has no value of its own to pass.
        BadWiring{"MissingArgument",
                  R"([{"target": "/Manager", "component": "Recorder", "method": "Flag"}])",
                  {"a bool (Recorder.Flag takes one)", "no argument"}},
        BadWiring{"UnknownKey",
                  R"([{"target": "/Manager", "component": "Recorder", "method": "Hit", "arg": 1}])",
                  {"/onClick/0/arg", "one of target, component, method, argument"}},
        BadWiring{"MissingMethod",
                  R"([{"target": "/Manager", "component": "Recorder"}])",
                  {"target, component and method"}},
        BadWiring{"NotAList", R"({"target": "/Manager"})", {"an array"}}),
    [](const ::testing::TestParamInfo<BadWiring>& i) { return std::string(i.param.name); });

// A toggle passes its own bool when the data gives no argument. Flag takes a bool, so leaving the
// argument out is accepted, where the same data on a button is an error.
TEST_F(WiringTest, AToggleCallWithoutArgumentTakesTheToggleValue) {
  Node& n = box("Music", *root, {540, 960}, {120, 60});
  auto& toggle = n.addComponent<Toggle>();
  EXPECT_TRUE(load(toggle, "onValueChanged",
                   nlohmann::json::parse(
                       R"([{"target": "/Manager", "component": "Recorder", "method": "Flag"}])"))
                  .empty());
  // The toggle's value does not fit here: Count wants a number, so the omission is reported at
  // load time rather than when the toggle changes.
  const auto errors =
      load(toggle, "onValueChanged",
           nlohmann::json::parse(
               R"([{"target": "/Manager", "component": "Recorder", "method": "Count"}])"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("a number (Recorder.Count takes one)"), std::string::npos) << errors[0];
}

// The alignment is plain text in the data and is matched against the enum's names; a wrong name is
// answered with the valid ones.
TEST_F(WiringTest, TextAlignmentNamesAreChecked) {
  Node& n = box("Label", *root, {540, 960}, {300, 80});
  auto& text = n.addComponent<Text>();
  EXPECT_TRUE(load(text, "alignment", "UpperRight").empty());
  EXPECT_EQ(text.alignment, TextAnchor::UpperRight);
  const auto errors = load(text, "alignment", "TopRight");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("UpperLeft, UpperCenter, UpperRight"), std::string::npos) << errors[0];
  // The failed load leaves the field at the value set by the earlier one.
  EXPECT_EQ(text.alignment, TextAnchor::UpperRight);
}

}  // namespace
}  // namespace pounce

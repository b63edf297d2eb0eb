// The primary pointer reaching buttons and toggles, and scripted presses.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace pounce {
namespace {

using testing::Recorder;
using testing::UiFixture;

// The centre of the button most tests build, which covers (390, 900) to (690, 1020). The other
// point lies well outside it.
constexpr glm::vec2 kOnButton{540, 960};
constexpr glm::vec2 kOffButton{100, 100};

// A canvas to put targets on and a Recorder that logs the calls wired to them. The Recorder sits
// on its own node outside the canvas, so hiding the interface leaves it alone.
struct RoutingTest : ::testing::Test, UiFixture {
  Node* root = nullptr;
  Recorder* recorder = nullptr;

  RoutingTest() {
    root = &canvas();
    recorder = &scene->createNode("Manager").addComponent<Recorder>();
  }
  // Builds the button directly under the canvas, so scripted presses find it at "/UI/" plus its
  // name, and later buttons lie on top of earlier ones.
  Button& button(const std::string& name, glm::vec2 centre, std::vector<UiCall> calls) {
    Node& n = box(name, *root, centre, {300, 120});
    auto& b = n.addComponent<Button>();
    b.onClick = std::move(calls);
    return b;
  }
  UiCall hit() { return call(recorder->node(), "Recorder", "Hit"); }
};

// One action of a scripted gesture. The position matters to Down and Move, and the function to Do,
// which must have one since calling an empty std::function throws.
struct Step {
  enum Kind { Down, Move, Up, Do } kind;
  glm::vec2 at{0.0f};
  std::function<void(Button&)> action = {};
};

struct ClickCase {
  const char* name;
  std::vector<Step> steps;
  int clicks;
};

// RoutingTest already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base and make it ambiguous.
class ClickTable : public RoutingTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTable, AButtonClicksOnlyWhenReleasedOverItself) {
  Button& b = button("Start", {540, 960}, {hit()});
  start();
  for (const Step& s : GetParam().steps) {
    switch (s.kind) {
      case Step::Down:
        down(s.at);
        break;
      case Step::Move:
        moveTo(s.at);
        break;
      case Step::Up:
        up();
        break;
      case Step::Do:
        s.action(b);
        break;
    }
  }
  // Each click logs one "Hit", so the length of the log is the number of clicks.
  EXPECT_EQ(static_cast<int>(recorder->calls.size()), GetParam().clicks);
}

// Three ways to take a button out of use. The table applies each before the press, and the first
// two also while the button is held.
const auto kHide = [](Button& b) { b.node().setActive(false); };
const auto kSwitchOff = [](Button& b) { b.interactable = false; };
const auto kDisable = [](Button& b) { b.setEnabled(false); };

// A click needs the press to begin on the button and the release to happen over it. Leaving in
// between is allowed, so DraggedOffAndBack counts, while PressedElsewhere does not. The button
// must also still be usable at release, as the WhileHeld cases show.
INSTANTIATE_TEST_SUITE_P(
    Routing, ClickTable,
    ::testing::Values(
        ClickCase{"DownAndUpOnIt", {{Step::Down, kOnButton}, {Step::Up}}, 1},
        ClickCase{
            "HeldForAWhile",
            {{Step::Down, kOnButton}, {Step::Move, kOnButton + glm::vec2(100, 40)}, {Step::Up}},
            1},
        ClickCase{"DraggedOff", {{Step::Down, kOnButton}, {Step::Move, kOffButton}, {Step::Up}}, 0},
        ClickCase{"DraggedOffAndBack",
                  {{Step::Down, kOnButton},
                   {Step::Move, kOffButton},
                   {Step::Move, kOnButton},
                   {Step::Up}},
                  1},
        ClickCase{
            "PressedElsewhere", {{Step::Down, kOffButton}, {Step::Move, kOnButton}, {Step::Up}}, 0},
        ClickCase{"NotInteractable",
                  {{Step::Do, {}, kSwitchOff}, {Step::Down, kOnButton}, {Step::Up}},
                  0},
        ClickCase{"SwitchedOffWhileHeld",
                  {{Step::Down, kOnButton}, {Step::Do, {}, kSwitchOff}, {Step::Up}},
                  0},
        ClickCase{"Hidden", {{Step::Do, {}, kHide}, {Step::Down, kOnButton}, {Step::Up}}, 0},
        ClickCase{
            "HiddenWhileHeld", {{Step::Down, kOnButton}, {Step::Do, {}, kHide}, {Step::Up}}, 0},
        ClickCase{"ComponentDisabled",
                  {{Step::Do, {}, kDisable}, {Step::Down, kOnButton}, {Step::Up}},
                  0},
        ClickCase{"TwoClicks",
                  {{Step::Down, kOnButton}, {Step::Up}, {Step::Down, kOnButton}, {Step::Up}},
                  2}),
    [](const ::testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.name); });

TEST_F(RoutingTest, TheTopMostTargetTakesThePress) {
  button("Under", {540, 960}, {call(recorder->node(), "Recorder", "Say", std::string("under"))});
  // Spans x from 450 to 750 against 390 to 690 for the first, so 640 is in both and 420 in the
  // first alone.
  button("Over", {600, 960}, {call(recorder->node(), "Recorder", "Say", std::string("over"))});
  start();
  down({640, 960});  // inside both: the later sibling is drawn on top
  up();
  down({420, 960});  // only inside the first
  up();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say over", "Say under"}));
}

TEST_F(RoutingTest, APanelOnTopSwallowsPressesUnlessItLetsThemThrough) {
  button("Start", {540, 960}, {hit()});
  // Covers the whole canvas and has no button itself, yet as the later sibling it receives the
  // press.
  Node& panel = box("Shop", *root, {540, 960}, {1080, 1920});
  start();
  down(kOnButton);
  up();
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_TRUE(ui.pointerOverUi());

  // Read at the time of the press, so no new start or layout is needed in between.
  panel.getComponent<Image>()->raycastTarget = false;
  down(kOnButton);
  up();
  EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(RoutingTest, APressOnALabelInsideAButtonClicksTheButton) {
  Button& b = button("Start", {540, 960}, {hit()});
  Node& label = scene->createNode("Label", &b.node());
  // Stretched over the button with no margin, so a press anywhere on the button meets the label
  // first.
  rect(label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label.addComponent<Text>().raycastTarget = true;
  start();
  // The hit is the label's node, not the button's. The press then goes to the Button on the node
  // above, which is why isPressed() holds below.
  EXPECT_EQ(ui.hitTest(kOnButton), &label);
  down(kOnButton);
  EXPECT_TRUE(b.isPressed());
  up();
  EXPECT_EQ(recorder->calls.size(), 1u);
  EXPECT_FALSE(b.isPressed());
}

TEST_F(RoutingTest, TheGamesInputStillSeesPressesOnTheInterface) {
  button("Start", {540, 960}, {hit()});
  start();
  down(kOnButton);
  EXPECT_TRUE(services.input.pointerDown());
  EXPECT_TRUE(ui.pointerOverUi());
  // The pointer is still held down here: the answer follows where it is now, not where the press
  // began.
  moveTo(kOffButton);
  EXPECT_FALSE(ui.pointerOverUi());
}

TEST_F(RoutingTest, PressRunsTheWiredCallsInOrderWithTheirArguments) {
  Node& other = scene->createNode("Other");
  other.addComponent<Recorder>();
  button("Start", {540, 960},
         {call(recorder->node(), "Recorder", "Say", std::string("first")),
          call(other, "Recorder", "Hit"),  // destroyed below: logged and skipped
          call(recorder->node(), "Recorder", "Count", 2.5),
          call(recorder->node(), "Recorder", "Flag", true), hit()});
  std::vector<std::string> events;
  // Added before the press, so the click's event is among those collected.
  services.events.addObserver([&](const nlohmann::ordered_json& e) { events.push_back(e.dump()); });
  start();
  // The wired call still refers to this node. Destroying it and stepping once before the press
  // shows that a lost target does not stop the calls after it.
  other.destroy();
  step();

  // An empty string means the press went through; otherwise it is the reason, as the next test
  // shows.
  EXPECT_EQ(ui.press(*scene, "/UI/Start"), "");
  EXPECT_EQ(recorder->calls,
            (std::vector<std::string>{"Say first", "Count 2.5", "Flag true", "Hit"}));
  ASSERT_FALSE(events.empty());
  // The click is announced before any other event the observer sees, with the node's full path.
  EXPECT_NE(events.front().find(R"("action":"click","node":"/UI/Start")"), std::string::npos)
      << events.front();
}

// Each obstacle is removed before the next is set up, so one reason applies at a time and the
// message can be matched exactly.
TEST_F(RoutingTest, PressSaysWhyItDidNotClick) {
  Button& b = button("Start", {540, 960}, {hit()});
  box("Panel", *root, {540, 300}, {200, 200});
  start();
  EXPECT_EQ(ui.press(*scene, "/UI/Nope"), "ui: [/UI/Nope] no such node");
  EXPECT_EQ(ui.press(*scene, "/UI/Panel"),
            "ui: [/UI/Panel] has no Button or Toggle to press (it has RectTransform, Image)");
  b.interactable = false;
  EXPECT_EQ(ui.press(*scene, "/UI/Start"), "ui: [/UI/Start] its Button is not interactable");
  b.interactable = true;
  b.setEnabled(false);
  EXPECT_EQ(ui.press(*scene, "/UI/Start"), "ui: [/UI/Start] its Button is switched off");
  b.setEnabled(true);
  // Hides the canvas while the button's own flag stays active: a hidden ancestor is enough to
  // refuse the press.
  root->setActive(false);
  EXPECT_EQ(ui.press(*scene, "/UI/Start"), "ui: [/UI/Start] is hidden");
  // None of the refused presses ran the wired call.
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(RoutingTest, AToggleFlipsAndPassesItsValue) {
  Node& n = box("Music", *root, {540, 960}, {160, 80});
  Node& lit = scene->createNode("On", &n);
  auto& toggle = n.addComponent<Toggle>();
  toggle.graphic.reset(&lit);
  // Wired without an argument, so it is passed the toggle's new value. The next one has an
  // argument of its own and keeps it, which gives "Say fixed" for both states.
  toggle.onValueChanged.push_back(UiValueCall{call(recorder->node(), "Recorder", "Flag")});
  toggle.onValueChanged.push_back(
      UiValueCall{call(recorder->node(), "Recorder", "Say", std::string("fixed"))});
  start();
  // The toggle starts on, and its graphic is shown or hidden by the node's active flag.
  EXPECT_TRUE(lit.activeSelf());

  down(kOnButton);
  up();
  EXPECT_FALSE(toggle.isOn);
  EXPECT_FALSE(lit.activeSelf());
  // A scripted press flips the toggle just as a pointer click does, here back to on.
  EXPECT_EQ(ui.press(*scene, "/UI/Music"), "");
  EXPECT_TRUE(toggle.isOn);
  // Two flips with two calls each, run in the order they were added.
  EXPECT_EQ(recorder->calls,
            (std::vector<std::string>{"Flag false", "Say fixed", "Flag true", "Say fixed"}));

  // The graphic still changes at once, but the log stays at four entries.
  toggle.setIsOnWithoutNotify(false);  // showing a stored setting calls nothing
  EXPECT_FALSE(lit.activeSelf());
  EXPECT_EQ(recorder->calls.size(), 4u);
}

}  // namespace
}  // namespace pounce

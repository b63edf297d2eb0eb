// Controller and clip files: what a good file gives, and how each kind of mistake is reported
// (the file, the line, the JSON path, what was expected and what was found).
#include "engine/anim/anim.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pounce {
namespace {

namespace fs = std::filesystem;

// An assets folder in a temp folder, with the animation loaders registered on its library.
class ControllerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name go into the folder name, so tests run at the same time in
    // several processes do not write into each other's files.
    dir = fs::temp_directory_path() /
          ("pounce-anim-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The assets folder sits one level below `dir`, so a test can put a file outside it that
    // TearDown still removes.
    root = dir / "assets";
    // `write` creates no folders, so the ones the tests write into must exist before the first
    // call.
    fs::create_directories(root / "anim" / "clips");
    assets.setRoot(root);
    registerAnimationAssets(assets);
  }
  void TearDown() override {
    // With an error code, `remove_all` reports a failed removal instead of throwing, so a leftover
    // temp folder does not fail the test. It removes symbolic links themselves and does not follow
    // them.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  /// Writes a file at `name` in the assets folder.
  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = root / name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a load reads it. Opening it also empties an existing file, which lets the tables
    // below reuse one name.
    std::ofstream(p) << text;
    return p;
  }
  /// The controller at `path` in the assets folder, loaded as a scene loads it.
  std::shared_ptr<AnimatorController> load(const std::string& path, std::string& error) {
    // `path` is relative to the assets root, unlike the full paths that `loadAnimatorController`
    // and `loadAnimationClip` take in AMissingFileIsNamed.
    return assets.load<AnimatorController>(path, error);
  }

  fs::path dir;
  fs::path root;
  AssetLibrary assets;
};

// The clip gives no length and lists its events out of order, so the loader has to work out both.
// Its first key is three Euler angles and its second a quaternion with w last: z and w of
// 0.7071068 are a turn of 90 degrees about z.
constexpr const char* kSwingClip = R"({
  "loop": true,
  "tracks": [{"path": "Arm", "property": "rotation",
              "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0.7071068, 0.7071068]}]}],
  "events": [{"time": 0.5, "method": "Tick", "argument": true}, {"time": 0.25, "method": "Tock"}]
})";

TEST_F(ControllerFileTest, AGoodFileLoadsWithSharedClipFiles) {
  write("anim/clips/swing.json", kSwingClip);
  // Clip paths are relative to the controller's own folder, `anim`. The two states spell the same
  // file differently, with and without "./", to show that the spelling does not make a second
  // clip.
  write("anim/door.json", R"({
    "speed": 1.5,
    "parameters": {"open": {"type": "bool", "default": true}, "n": {"type": "int", "default": 3}, "f": "float"},
    "defaultState": "Shut",
    "states": {
      "Shut": {"clip": "clips/swing.json", "loop": false,
               "transitions": [{"to": "Swing", "conditions": [{"parameter": "n", "greater": 2}], "duration": 0.5}]},
      "Swing": {"clip": "clips/./swing.json", "speed": 2, "speedParameter": "f"}
    }
  })");
  std::string error;
  auto c = load("anim/door.json", error);
  // A fatal check, since the lines below dereference `c`; on failure it prints the loader's
  // message.
  ASSERT_NE(c, nullptr) << error;
  // The text has no name, so the controller takes the file's name without its extension.
  EXPECT_EQ(c->name, "door");
  EXPECT_FLOAT_EQ(c->speed, 1.5f);
  ASSERT_EQ(c->states.size(), 2u);
  const AnimatorState& shut = c->states[static_cast<std::size_t>(c->findState("Shut"))];
  const AnimatorState& swing = c->states[static_cast<std::size_t>(c->findState("Swing"))];
  EXPECT_EQ(c->defaultState, c->findState("Shut"));
  EXPECT_EQ(shut.clip, swing.clip);  // one file, one clip
  EXPECT_EQ(shut.clip->name, "swing");
  EXPECT_FALSE(shut.loop);  // the state's flag wins over the clip's
  // This state gives no loop flag of its own, so the clip's `true` applies.
  EXPECT_TRUE(swing.loop);
  EXPECT_FLOAT_EQ(swing.clip->length, 0.5f);  // up to the last key or event
  ASSERT_EQ(swing.clip->events.size(), 2u);
  EXPECT_EQ(swing.clip->events[0].method, "Tock");  // sorted by time
  // "Tick" at 0.5 s stands first in the file but second after sorting, and its argument stays a
  // bool.
  EXPECT_EQ(swing.clip->events[1].argument, Value(true));
  // 0.25 s is halfway between the keys at 0 and 0.5 s, so the 90 degree turn is at 45. Reading the
  // quaternion with w first would make it a 180 degree turn and give 90 here.
  EXPECT_NEAR(glm::degrees(glm::angle(swing.clip->tracks[0].sampleRotation(0.25f))), 45.0f, 1e-3f);
  ASSERT_EQ(shut.transitions.size(), 1u);
  EXPECT_EQ(shut.transitions[0].conditions[0].mode, ConditionMode::Greater);
  EXPECT_FLOAT_EQ(shut.transitions[0].duration, 0.5f);
  // Parameter defaults are held as numbers whatever their type, so a bool's `true` reads back as
  // 1.0.
  EXPECT_EQ(c->parameters[static_cast<std::size_t>(c->findParameter("open"))].defaultValue, 1.0);
}

// One faulty controller text and what its report must say. `what` only labels the case when a
// check fails.
struct BadCase {
  const char* what;
  const char* controller;
  std::vector<std::string> reported;  // each must appear in the error text
};

TEST_F(ControllerFileTest, MistakesAreReportedWithFileLineAndPath) {
  // Keys must go forward in time, and 0.25 after 0.5 does not. The line breaks and indentation
  // count: the report is expected at 3:6, the "time" key on the third line after four spaces and a
  // brace.
  write("anim/clips/backwards.json", R"({"tracks": [{"path": "A", "property": "scale", "keys": [
    {"time": 0.5, "value": [1, 1, 1]},
    {"time": 0.25, "value": [2, 2, 2]}]}]})");
  // A good clip outside the assets folder, reached through a link from inside it.
  std::ofstream(dir / "outside.json") << kSwingClip;
  // The path itself stays inside the assets folder and the clip behind it is valid, so only
  // following the link can reveal the reason to refuse it.
  fs::create_symlink(dir / "outside.json", root / "anim" / "clips" / "away.json");
  // Positions are line and column from 1. They point at the key of the faulty member, as 1:44 does
  // at "speeed", or at the opening brace of the object when a member is missing, as 1:1 does for
  // the absent "states". The indentation of continued raw strings is part of the text, so
  // reformatting a case moves its expected column.
  const std::vector<BadCase> cases = {
      {"clip through a link out of the folder",
       R"({"defaultState": "A", "states": {"A": {"clip": "clips/away.json"}}})",
       {"/states/A/clip: expected the path of an animation clip in the assets folder, found "
        "\"anim/clips/away.json\" (an asset path that leaves the assets folder, through a link)"}},
      {"syntax",
       "{\n\"states\": {\n",
       {"cat.json:3:1: expected a key in double quotes or '}', found the end of the file"}},
      {"number beyond a double", R"({"speed": 1e400})", {"cat.json:1:11", "1e400"}},
      {"unknown key",
       R"({"defaultState": "A", "states": {"A": {}}, "speeed": 2})",
       {"cat.json:1:44: /speeed: expected one of the keys speed, parameters, defaultState, states, "
        "anyState, found \"speeed\""}},
      {"unknown target state",
       "{\n  \"defaultState\": \"A\",\n  \"states\": {\n    \"A\": {\"transitions\": [\n"
       "      {\"to\": \"B\", \"exitTime\": 1}\n    ]}\n  }\n}",
       {"cat.json:5:8: /states/A/transitions/0/to: expected one of the states \"A\", found "
        "\"B\""}},
      {"unknown parameter",
       R"({"defaultState": "A", "states": {"A": {"transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]}}})",
       {"cat.json:1:84: /states/A/transitions/0/conditions/0/parameter: expected one of the "
        "parameters (none), found \"x\""}},
      {"bool without is",
       R"({"parameters": {"walk": "bool"}, "defaultState": "A",
           "states": {"A": {"transitions": [{"to": "A", "conditions": [{"parameter": "walk"}]}]}}})",
       {"cat.json:2:72: /states/A/transitions/0/conditions/0/is: expected true or false (\"walk\" "
        "is a bool), found nothing"}},
      {"int compared with a fraction",
       R"({"parameters": {"n": "int"}, "defaultState": "A",
           "states": {"A": {"transitions": [{"to": "A", "conditions": [{"parameter": "n", "equals": 1.5}]}]}}})",
       {"cat.json:2:91: /states/A/transitions/0/conditions/0/equals: expected a whole number, "
        "found "
        "number 1.5"}},
      {"transition that would always fire",
       R"({"defaultState": "A", "states": {"A": {"transitions": [{"to": "A"}]}}})",
       {"cat.json:1:56: /states/A/transitions/0: expected conditions or an exit time"}},
      {"speed parameter of the wrong type",
       R"({"parameters": {"walk": "bool"}, "defaultState": "A", "states": {"A": {"speedParameter": "walk"}}})",
       {"cat.json:1:72: /states/A/speedParameter: expected the name of a float parameter, found "
        "\"walk\""}},
      {"missing clip file",
       R"({"defaultState": "A", "states": {"A": {"clip": "clips/none.json"}}})",
       {"cat.json:1:40: /states/A/clip: expected the path of an animation clip in the assets "
        "folder, "
        "found \"anim/clips/none.json\" (no such file in the assets folder)"}},
      {"bad clip file",
       R"({"defaultState": "A", "states": {"A": {"clip": "clips/backwards.json"}}})",
       {"cat.json:1:40: /states/A/clip: expected the path of an animation clip in the assets "
        "folder, "
        "found \"anim/clips/backwards.json\" (",
        "backwards.json:3:6: /tracks/0/keys/1/time: expected a time after 0.5"}},
      {"clip outside the folder",
       R"({"defaultState": "A", "states": {"A": {"clip": "../x.json"}}})",
       {"/states/A/clip: expected the path of an animation clip in the assets folder, found "
        "\"anim/../x.json\" (an asset path that leaves the assets folder)"}},
      {"clip neither a path nor an object",
       R"({"defaultState": "A", "states": {"A": {"clip": 3}}})",
       {"/states/A/clip: expected a clip file path relative to this file's folder, or a clip "
        "object, found number 3"}},
      {"unknown default state",
       R"({"defaultState": "Z", "states": {"A": {}}})",
       {"cat.json:1:2: /defaultState: expected one of the states \"A\", found \"Z\""}},
      {"no states",
       R"({"defaultState": "A"})",
       {"cat.json:1:1: /states: expected an object of states by name, found nothing"}},
      {"inline track above the node",
       R"({"defaultState": "A", "states": {"A": {"clip": {"tracks": [
           {"path": "../Other", "property": "position", "keys": [{"time": 1, "value": [0, 0, 0]}]}]}}}})",
       {"cat.json:2:13: /states/A/clip/tracks/0/path: expected a path of a node below the animated "
        "one"}},
      {"bad rotation key and event without method",
       R"({"defaultState": "A", "states": {"A": {"clip": {"length": 1,
           "tracks": [{"path": "P", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0, 0]}]}],
           "events": [{"time": 0.5}]}}}})",
       {"cat.json:2:82: /states/A/clip/tracks/0/keys/0/value: expected 3 Euler angles in degrees "
        "or "
        "a quaternion",
        "cat.json:3:23: /states/A/clip/events/0/method: expected a text, found nothing"}},
      {"length shorter than the keys",
       R"({"defaultState": "A", "states": {"A": {"clip": {"length": 0.5, "tracks": [
           {"path": "P", "property": "scale", "keys": [{"time": 1, "value": [1, 1, 1]}]}]}}}})",
       {"cat.json:1:49: /states/A/clip/length: expected a length that covers every key and event "
        "(the last is at 1), found number 0.5"}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file in the same library, so the differing reports also show
    // that a refused file is read again on the next load.
    const fs::path file = write("anim/cat.json", c.controller);
    std::string error;
    EXPECT_EQ(load("anim/cat.json", error), nullptr);
    // The report must carry the full path; the expected parts hold only the file name because the
    // temp folder differs from run to run.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // The parts are searched for one by one because a bad clip file's own report, with its full
    // temp path, is nested inside the controller's.
    for (const std::string& part : c.reported) {
      EXPECT_NE(error.find(part), std::string::npos) << error;
    }
  }
}

// Every number is checked in its field's range as it is read: beyond float range a number would
// become infinity (a pose of NaN), a huge speed or a tiny length a flood of events.
TEST_F(ControllerFileTest, NumbersBeyondTheirFieldsRangeAreRefused) {
  // Wraps a state as the only one, "A", beside a declared float "f" and int "n", so that the
  // number under test is the only mistake in the text.
  const auto inState = [](const std::string& state) {
    return R"({"parameters": {"f": "float", "n": "int"}, "defaultState": "A", "states": {"A": )" +
           state + "}}";
  };
  const auto inClip = [&](const std::string& clip) { return inState(R"({"clip": )" + clip + "}"); };
  const auto withCondition = [&](const std::string& condition) {
    return inState(R"({"transitions": [{"to": "A", "conditions": [)" + condition + "]}]}");
  };
  // 1e39 fits a double but not a float, so it passes the JSON syntax and has to be caught by the
  // range check. 1e38 does fit a float and is refused only by the field's own limit, such as 3600
  // for a time. An event at 0.0000001 in a clip without a length is reported at "length", because
  // the length derived from it falls below 0.001.
  const struct {
    std::string controller, reported;
  } cases[] = {
      {inClip(
           R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [1e39, 0, 0]}]}]})"),
       "/states/A/clip/tracks/0/keys/0/value: expected an array of 3 numbers from -100000 to "
       "100000, found array [1e+39,0,0]"},
      {inClip(
           R"({"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": [11e39, 0, 0, 1]}]}]})"),
       "/states/A/clip/tracks/0/keys/0/value: expected 3 Euler angles in degrees or a quaternion"},
      {inClip(
           R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1, 100001]}]}]})"),
       "/states/A/clip/tracks/0/keys/0/value: expected an array of 3 numbers from -100000"},
      {inClip(R"({"length": 1e-9, "loop": true})"),
       "/states/A/clip/length: expected a number from 0.001 to 3600, found number 1e-09"},
      {inClip(R"({"events": [{"time": 0.0000001, "method": "M"}]})"),
       "/states/A/clip/length: expected a length of at least 0.001"},
      {inClip(R"({"events": [{"time": 1e38, "method": "M"}]})"),
       "/states/A/clip/events/0/time: expected a number from 0 to 3600"},
      {inClip(R"({"length": 1, "events": [{"time": 0.5, "method": "M", "argument": 1e30}]})"),
       "/states/A/clip/events/0/argument: expected a number from -2147483647 to 2147483647"},
      {inState(R"({"speed": 1e9})"), "/states/A/speed: expected a number from 0 to 100"},
      {R"({"speed": 1e39, "defaultState": "A", "states": {"A": {}}})",
       "/speed: expected a number from 0 to 100"},
      {R"({"parameters": {"f": {"type": "float", "default": 1e39}}, "defaultState": "A", "states": {"A": {}}})",
       "/parameters/f/default: expected a number that fits a float"},
      {withCondition(R"({"parameter": "f", "greater": -1e39})"),
       "/conditions/0/greater: expected a number that fits a float"},
      {withCondition(R"({"parameter": "n", "equals": 1e30})"),
       "/conditions/0/equals: expected a whole number"},
      {inState(R"({"transitions": [{"to": "A", "exitTime": 1e38}]})"),
       "/states/A/transitions/0/exitTime: expected a number from 0 to 1000"},
      {inState(R"({"transitions": [{"to": "A", "exitTime": 1, "duration": 1e38}]})"),
       "/states/A/transitions/0/duration: expected a number from 0 to 3600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controller);
    write("anim/cat.json", c.controller);
    // A fresh text for each case, so a message from the case before cannot satisfy the search.
    std::string error;
    EXPECT_EQ(load("anim/cat.json", error), nullptr);
    EXPECT_NE(error.find(c.reported), std::string::npos) << error;
  }
}

TEST_F(ControllerFileTest, AMissingFileIsNamed) {
  std::string error;
  EXPECT_EQ(loadAnimatorController(assets, root / "nope.json", error), nullptr);
  // The whole message is compared: with no text to point into, it has no line or JSON path.
  EXPECT_EQ(error,
            (root / "nope.json").string() + ": expected a readable JSON file, found no such file");
  EXPECT_EQ(loadAnimationClip(assets, root / "nope.json", error), nullptr);
}

// The scene loader's side of a clip field: a path goes to its asset library, an object is read
// inline, and problems go to its context at the field's place.
class RecordingContext final : public FieldContext {
 public:
  // Joins the steps on the path at the moment of the report: "clip" and "lenght" become
  // "/clip/lenght".
  void error(std::string_view expected, std::string_view found) override {
    std::string at;
    for (const auto& s : path) {
      at += "/" + s;
    }
    errors.push_back(at + ": expected " + std::string(expected) + ", found " + std::string(found));
  }
  void push(std::string_view s) override { path.emplace_back(s); }
  void pop() override { path.pop_back(); }
  Node* resolveNode(std::string_view) override { return nullptr; }
  // Notes the path before looking at the type, so `asked` is set even when the answer is null.
  // Only a request for an AnimationClip gets the asset, so a field asking for another type would
  // end up without a clip.
  std::shared_ptr<void> loadAsset(std::type_index type, std::string_view p) override {
    asked = std::string(p);
    return type == typeid(AnimationClip) ? asset : nullptr;
  }
  std::shared_ptr<const Prefab> loadPrefab(std::string_view) override { return nullptr; }

  // Starts with the field's name because the test calls `assign` directly, without a loader that
  // would have pushed it. Reading a clip must pop every step it pushes, or later reports would
  // name the wrong place.
  std::vector<std::string> path{"clip"};
  std::vector<std::string> errors;
  std::string asked;
  // An empty clip that serves only by its identity: the test checks that the field holds this very
  // object.
  std::shared_ptr<AnimationClip> asset = std::make_shared<AnimationClip>();
};

TEST(ClipFieldTest, TakesAnAssetPathOrAnInlineClip) {
  // The field is reached through the component's reflected type information rather than by setting
  // the member, so its own conversion from JSON is what runs.
  const FieldInfo* field = typeInfoOf<Animation>().field("clip");
  ASSERT_NE(field, nullptr);
  Animation animation;
  RecordingContext ctx;

  // No such file exists here; the path only has to reach the context unchanged.
  field->assign(static_cast<Component*>(&animation), "anim/door.json", ctx);
  EXPECT_EQ(ctx.asked, "anim/door.json");
  EXPECT_EQ(animation.clip, ctx.asset);

  field->assign(static_cast<Component*>(&animation),
                nlohmann::json::parse(R"({"name": "close", "length": 2})"), ctx);
  ASSERT_NE(animation.clip, nullptr);
  EXPECT_EQ(animation.clip->name, "close");
  EXPECT_FLOAT_EQ(animation.clip->length, 2.0f);
  EXPECT_TRUE(ctx.errors.empty());

  // The misspelled key must also clear the field: it held the clip "close" until now, and a
  // refused value leaves null rather than the old clip.
  field->assign(static_cast<Component*>(&animation), nlohmann::json::parse(R"({"lenght": 2})"),
                ctx);
  EXPECT_EQ(animation.clip, nullptr);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0],
            "/clip/lenght: expected one of the keys name, length, loop, tracks, events, found "
            "\"lenght\"");
  // The context still holds the earlier error, hence `back()` below. The path "/clip" there also
  // shows that the "lenght" step was popped.
  field->assign(static_cast<Component*>(&animation), 3, ctx);
  EXPECT_EQ(ctx.errors.back(),
            "/clip: expected the path of an animation clip in the assets folder, or a clip object, "
            "found number 3");
}

}  // namespace
}  // namespace pounce

// An animator on a cat-like rig stepped through its controller: transitions by trigger, bool and
// exit time, normalized time, poses on a child node, events, speeds and isPlaying.
#include "anim_fixture.h"

#include <glm/gtc/quaternion.hpp>

namespace pounce::testing {
namespace {

// Idle (looping, 1 s) <-> Walk (looping, 0.5 s) by the bool "walk"; any state -> Strike (0.5 s,
// moves the paw 1 forward) by the trigger "strike", then back to Idle at its end over 0.25 s;
// any state -> Down (0.5 s, no way out) by the trigger "down".
constexpr const char* kController = R"({
  "parameters": {
    "walk": "bool",
    "strike": "trigger",
    "down": "trigger",
    "pace": {"type": "float", "default": 1},
    "mood": {"type": "int", "default": 2}
  },
  "defaultState": "Idle",
  "states": {
    "Idle": {
      "clip": {"length": 1, "loop": true,
               "tracks": [{"path": "Body/Paw", "property": "position",
                           "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
      "transitions": [
        {"to": "Walk", "conditions": [{"parameter": "walk", "is": true}]},
        {"to": "Sulk", "conditions": [{"parameter": "mood", "less": 0}]}
      ]
    },
    "Walk": {
      "clip": {"length": 0.5, "loop": true,
               "events": [{"time": 0.25, "method": "Step", "argument": 1}]},
      "speedParameter": "pace",
      "transitions": [{"to": "Idle", "conditions": [{"parameter": "walk", "is": false}]}]
    },
    "Strike": {
      "clip": {"length": 0.5,
               "tracks": [
                 {"path": "Body/Paw", "property": "position",
                  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 1]}]},
                 {"path": "Body/Paw", "property": "rotation",
                  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}
               ],
               "events": [{"time": 0.25, "method": "OnStrike"}, {"time": 0, "method": "Say", "argument": "go"}]},
      "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.25}]
    },
    "Down": {"clip": {"length": 0.5}},
    "Sulk": {"speed": 2}
  },
  "anyState": [
    {"to": "Strike", "conditions": [{"parameter": "strike"}]},
    {"to": "Down", "conditions": [{"parameter": "down"}]}
  ]
})";

class AnimatorTest : public AnimTest {
 protected:
  void SetUp() override {
    load([this](Scene& s) {
      Node& cat = s.createNode("Cat");
      Node& body = s.createNode("Body", &cat);
      paw = &s.createNode("Paw", &body);
      paw->setLocalPosition({0.5f, 0.0f, 0.0f});
      anim = &cat.addComponent<Animator>();
      anim->controller = controllerFrom(kController);
      recorder = &cat.addComponent<EventRecorder>();
    });
  }

  Node* paw = nullptr;
  Animator* anim = nullptr;
  EventRecorder* recorder = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLoopingTimeGrowsPastOne) {
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.0);
  frames(40);  // 2.5 s of a 1 s looping clip
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 2.5);
  EXPECT_FALSE(isPlaying(*anim, "Idle"));
}

TEST_F(AnimatorTest, BoolTransitionsBothWays) {
  anim->setBool("walk", true);
  EXPECT_TRUE(anim->getBool("walk"));
  EXPECT_EQ(anim->currentStateName(), "Idle");  // the state changes only when the machine updates
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Walk");
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.0);
  frames(3);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.375);
  anim->setBool("walk", false);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, IntegerConditionAndStateSpeed) {
  anim->setInteger("mood", -1);
  EXPECT_EQ(anim->getInteger("mood"), -1);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Sulk");  // an empty state: 1 s long
  frames(2);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.25);  // speed 2
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  anim->setTrigger("strike");
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Strike");
  // Had the trigger stayed set, the any-state transition would restart the strike after it.
  frames(8 + 4);  // to the end of the clip, then the 0.25 s fade
  EXPECT_EQ(anim->currentStateName(), "Idle");
  frames(16);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(recorder->count("OnStrike"), 1);

  // A trigger that no transition can use yet waits for one, and resetTrigger withdraws it.
  anim->setBool("walk", true);
  frames(1);
  anim->setTrigger("strike");
  anim->resetTrigger("strike");
  frames(4);
  EXPECT_EQ(anim->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, ExitTimeFadeKeepsTheSourceCurrentUntilItEnds) {
  anim->setTrigger("strike");
  frames(1);
  frames(7);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.875);
  EXPECT_TRUE(isPlaying(*anim, "Strike"));
  EXPECT_FALSE(anim->isInTransition());

  frames(1);  // normalized time 1: the exit transition starts
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_EQ(anim->currentStateName(), "Strike");
  EXPECT_EQ(anim->nextStateName(), "Idle");
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 1.0);
  EXPECT_FALSE(isPlaying(*anim, "Strike"));

  frames(3);
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_EQ(anim->currentStateName(), "Strike");
  frames(1);
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(anim->nextStateName(), "");
  // Idle has run alongside since the fade began.
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.25);
}

TEST_F(AnimatorTest, PoseMovesTheChildNodeAndBlendsOutDuringTheFade) {
  frames(1);
  EXPECT_EQ(paw->localPosition(), glm::vec3(0, 0, 0));  // Idle holds the paw at its key
  anim->setTrigger("strike");
  frames(1 + 4);  // enter, then half the strike
  EXPECT_NEAR(paw->localPosition().z, 0.5f, 1e-6f);
  EXPECT_NEAR(paw->localEulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(paw->position().z, 0.5f, 1e-6f);  // the world pose follows (and so would a collider)

  frames(4);  // the end: the fade starts from the final pose
  EXPECT_NEAR(paw->localPosition().z, 1.0f, 1e-6f);
  frames(1);  // a quarter into the fade toward Idle's key at 0
  EXPECT_NEAR(paw->localPosition().z, 0.75f, 1e-6f);
  // Idle has no rotation track: the rotation fades toward the paw's rest pose.
  EXPECT_NEAR(paw->localEulerAngles().y, 67.5f, 1e-3f);
  frames(3);
  EXPECT_NEAR(paw->localPosition().z, 0.0f, 1e-6f);
  EXPECT_NEAR(glm::dot(paw->localRotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, IsPlayingIsFalseFromNormalizedTimeOne) {
  anim->setTrigger("down");
  frames(1);
  EXPECT_FALSE(isPlaying(*anim, "Idle"));
  frames(7);
  EXPECT_TRUE(isPlaying(*anim, "Down"));
  frames(1);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 1.0);
  EXPECT_EQ(anim->currentStateName(), "Down");
  EXPECT_FALSE(isPlaying(*anim, "Down"));
  frames(8);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 2.0);  // a held clip keeps counting
}

TEST_F(AnimatorTest, EventsFireOncePerPassWithTheirArguments) {
  anim->setTrigger("strike");
  frames(1);
  EXPECT_TRUE(recorder->calls.empty());  // the new pass starts with the next update
  frames(1);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Say go"});
  frames(2);
  EXPECT_EQ(recorder->count("OnStrike"), 0);
  frames(1);  // 0.1875 -> 0.25 s: the end of a span counts
  EXPECT_EQ(recorder->count("OnStrike"), 1);
  frames(20);
  EXPECT_EQ(recorder->count("OnStrike"), 1);

  // Entering the state twice before an update starts one pass.
  anim->play("Strike");
  anim->play("Strike");
  frames(8);
  EXPECT_EQ(recorder->count("Say go"), 2);
  EXPECT_EQ(recorder->count("OnStrike"), 2);
}

TEST_F(AnimatorTest, LoopingEventsFireInEveryPassAlsoAcrossWrapsInOneFrame) {
  anim->setBool("walk", true);
  frames(1);
  frames(16);  // two passes of the 0.5 s walk
  EXPECT_EQ(recorder->count("Step 1"), 2);
  frames(1, 1.0);  // one long frame: 1.0 -> 2.0 s crosses 1.25 and 1.75
  EXPECT_EQ(recorder->count("Step 1"), 4);
  anim->setFloat("pace", 2.0f);
  EXPECT_FLOAT_EQ(anim->getFloat("pace"), 2.0f);
  frames(4);  // 0.25 s at double pace is one more pass
  EXPECT_EQ(recorder->count("Step 1"), 5);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 5.0);
}

// A frame over thousands of passes fires the events of its whole passes once for all of them:
// what the frame started in, the whole passes, what it ends in.
TEST_F(AnimatorTest, AFrameOverManyPassesFiresEachEventAtMostThreeTimes) {
  anim->setBool("walk", true);
  frames(1);
  anim->setFloat("pace", 1e6f);
  frames(1);  // 1/60 s at a million times is some 33000 passes of the 0.5 s walk
  EXPECT_GE(recorder->count("Step 1"), 1);
  EXPECT_LE(recorder->count("Step 1"), 3);
}

TEST_F(AnimatorTest, MachineSpeedScalesStatesAndFades) {
  anim->speed = 0.5f;
  frames(8);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.25);
  anim->speed = 0.0f;
  frames(8);
  EXPECT_DOUBLE_EQ(anim->normalizedTime(), 0.25);
  anim->speed = 2.0f;
  anim->setTrigger("strike");
  frames(1 + 4);  // the strike at double speed is over after 4 frames
  EXPECT_TRUE(anim->isInTransition());
  frames(2);  // and so is its 0.25 s fade after two more
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  WarningCapture warnings;
  anim->setBool("run2", true);
  anim->setBool("run2", true);
  anim->setFloat("walk", 1.0f);  // a bool, not a float
  anim->setTrigger("nope");
  anim->play("Fly");
  EXPECT_FALSE(anim->getBool("run2"));
  EXPECT_FALSE(anim->getBool("walk"));
  frames(2);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(warnings.lines.size(), 4u);
  EXPECT_EQ(warnings.containing("[/Cat] controller \"test\" has no parameter \"run2\""), 1);
  EXPECT_EQ(warnings.containing("\"walk\" of controller \"test\" is a bool, not a float"), 1);
  EXPECT_EQ(warnings.containing("has no state \"Fly\""), 1);
}

TEST_F(AnimTest, AnUnknownEventMethodWarnsOncePerEventNamingTypesAndMethod) {
  WarningCapture warnings;
  Animator* anim = nullptr;
  load([&](Scene& s) {
    Node& n = s.createNode("Toy");
    anim = &n.addComponent<Animator>();
    anim->controller = controllerFrom(R"({
      "defaultState": "Spin",
      "states": {"Spin": {"clip": {"length": 0.25, "loop": true, "events": [
        {"time": 0.125, "method": "Wobble"}, {"time": 0.2, "method": "Wobble"}]}}}
    })");
  });
  frames(16);  // four passes, two events each
  EXPECT_EQ(warnings.lines.size(), 2u);
  EXPECT_EQ(warnings.containing(
                "[/Toy] clip \"Spin\" calls \"Wobble\" at 0.125 s, but no component here has that "
                "method (Animator)"),
            1);
  EXPECT_EQ(anim->currentStateName(), "Spin");
}

}  // namespace
}  // namespace pounce::testing

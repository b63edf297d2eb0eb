// The legacy Animation component (plays while enabled, from the start each time), and the
// animation system when events switch animated components off in the middle of its walk.
#include "anim_fixture.h"

#include "engine/math/euler.h"

namespace pounce::testing {
namespace {

std::shared_ptr<AnimationClip> turnClip(bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "turn";
  clip->length = 1.0f;
  clip->loop = loop;
  ClipTrack t;
  t.path = "Panel";
  t.property = TrackProperty::Rotation;
  t.times = {0.0f, 1.0f};
  t.rotations = {glm::quat(1, 0, 0, 0), math::fromEulerDegrees({0, 90, 0})};
  clip->tracks.push_back(t);
  clip->events.push_back({1.0f, "OnStrike", {}});
  return clip;
}

float panelYaw(Scene& s) {
  return s.find("/Door/Panel")->localEulerAngles().y;
}

TEST_F(AnimTest, LegacyAnimationPlaysOnlyWhileEnabledAndFromTheStartEachTime) {
  Animation* door = nullptr;
  EventRecorder* recorder = nullptr;
  load([&](Scene& s) {
    Node& n = s.createNode("Door");
    s.createNode("Panel", &n);
    door = &n.addComponent<Animation>();
    door->clip = turnClip(false);
    door->setEnabled(false);  // as the scene leaves it until the door is to close
    recorder = &n.addComponent<EventRecorder>();
  });
  frames(8);
  EXPECT_NEAR(panelYaw(scene()), 0.0f, 1e-3f);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_EQ(system.size(), 0u);

  door->setEnabled(true);
  EXPECT_EQ(system.size(), 1u);
  frames(8);
  EXPECT_NEAR(panelYaw(scene()), 45.0f, 1e-3f);
  EXPECT_TRUE(door->isPlaying());

  door->setEnabled(false);
  frames(8);
  EXPECT_NEAR(panelYaw(scene()), 45.0f, 1e-3f);  // stopped where it was

  door->setEnabled(true);
  frames(1);
  EXPECT_NEAR(panelYaw(scene()), 90.0f / 16.0f, 1e-3f);  // from the start again
  frames(20);
  EXPECT_NEAR(panelYaw(scene()), 90.0f, 1e-3f);  // a clip that does not loop ends on its last pose
  EXPECT_FALSE(door->isPlaying());
  EXPECT_EQ(recorder->count("OnStrike"), 1);

  // Once over, it leaves the node to others.
  scene().find("/Door/Panel")->setLocalRotation(glm::quat(1, 0, 0, 0));
  frames(2);
  EXPECT_NEAR(panelYaw(scene()), 0.0f, 1e-3f);
}

TEST_F(AnimTest, LegacyAnimationLoopsAndStopsWithItsNode) {
  Animation* car = nullptr;
  WarningCapture warnings;  // nothing on this node handles the clip's event
  load([&](Scene& s) {
    Node& n = s.createNode("Door");  // the same rig: a node with a "Panel" below
    s.createNode("Panel", &n);
    car = &n.addComponent<Animation>();
    car->clip = turnClip(true);
  });
  frames(24);  // 1.5 loops
  EXPECT_NEAR(panelYaw(scene()), 45.0f, 1e-3f);
  EXPECT_TRUE(car->isPlaying());
  EXPECT_DOUBLE_EQ(car->time(), 1.5);
  EXPECT_EQ(warnings.containing(
                "[/Door] clip \"turn\" calls \"OnStrike\" at 1 s, but no component here has that "
                "method (Animation)"),
            1);

  scene().find("/Door")->setActive(false);
  EXPECT_FALSE(car->isPlaying());
  EXPECT_EQ(system.size(), 0u);
  scene().find("/Door")->setActive(true);
  frames(4);
  EXPECT_DOUBLE_EQ(car->time(), 0.25);
}

/// Switches animators off when an animation event calls it.
class Switcher : public Component {
  POUNCE_COMPONENT(Switcher)

 public:
  static void reflect(Reflector<Switcher>& r) { r.method("Halt", &Switcher::Halt); }
  void Halt() {
    ++halts;
    for (auto& a : targets) {
      if (a) {
        a->setEnabled(false);
      }
    }
  }
  std::vector<Ref<Animator>> targets;
  int halts = 0;
};

TEST_F(AnimTest, AnEventMaySwitchAnimatorsOffDuringTheWalk) {
  std::vector<Animator*> animators;
  Switcher* switcher = nullptr;
  load([&](Scene& s) {
    for (const char* name : {"First", "Second", "Third"}) {
      Node& n = s.createNode(name);
      s.createNode("Panel", &n);
      Animator& a = n.addComponent<Animator>();
      a.controller = controllerFrom(
          R"({"defaultState": "Go", "states": {"Go": {"clip": {"length": 1, "loop": true,
          "tracks": [{"path": "Panel", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]},
                                                                         {"time": 1, "value": [1, 0, 0]}]}],
          "events": [{"time": 0.5, "method": "Halt"}, {"time": 0.75, "method": "Halt"}]}}}})");
      animators.push_back(&a);
    }
    // Only the middle one's node handles the event: it stops itself and the other two.
    switcher = &s.find("/Second")->addComponent<Switcher>();
  });
  for (Animator* a : animators) {
    switcher->targets.emplace_back(a);
  }
  WarningCapture warnings;        // the other two nodes have no handler for "Halt"
  frames(1, 0.875);               // both events pass in one frame
  EXPECT_EQ(switcher->halts, 1);  // the second event is dropped: its animator is off
  EXPECT_EQ(system.size(), 0u);
  // The first was advanced before the second's event; the third was off before its turn.
  EXPECT_FLOAT_EQ(scene().find("/First/Panel")->localPosition().x, 0.875f);
  EXPECT_FLOAT_EQ(scene().find("/Third/Panel")->localPosition().x, 0.0f);
  frames(4);
  EXPECT_FLOAT_EQ(scene().find("/First/Panel")->localPosition().x, 0.875f);
  EXPECT_EQ(animators[0]->normalizedTime(), 0.875);
  EXPECT_EQ(animators[2]->normalizedTime(), 0.0);
}

TEST(AnimationSystemTest, WithoutTheServiceAnimatorsWarnOnceAndStayStill) {
  WarningCapture warnings;
  Services services;
  Scene scene(services);
  Node& n = scene.createNode("Lonely");
  Animator& a = n.addComponent<Animator>();
  scene.wake();
  a.setEnabled(false);
  a.setEnabled(true);
  EXPECT_EQ(
      warnings.containing("anim: [/Lonely] Animator found no animation system among the services"),
      1);
  EXPECT_EQ(a.currentStateName(), "");  // and without a controller it has no state
}

}  // namespace
}  // namespace pounce::testing

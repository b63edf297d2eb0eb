// The other characters' templates and controllers as the game meets them: the owner's feeding,
// rope and waking states, the struck person's jostle and legs, the dog's three bools, the
// mouse's death; and every clip of every character fits the nodes of its template.
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "house/character_world.h"

#include <functional>
#include <set>
#include <tuple>

namespace pounce::testing {
namespace {

/// The names of the colliders whose triggers its node's colliders entered.
class TriggerLog : public Component {
  POUNCE_COMPONENT(TriggerLog)

 public:
  static void reflect(Reflector<TriggerLog>&) {}
  // Repeats are kept, in order, so a comparison with a one-name list also catches a second entry
  // into the same collider.
  void onTriggerEnter(Collider& other) override { entered.push_back(other.node().name()); }
  std::vector<std::string> entered;
};

class CharactersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    barks = &w.node("/Dog").addComponent<AnimationEventCounter>();
    w.node("/Cat").addComponent<AnimationEventCounter>();  // the strikes' ResetAnim
    w.seconds(0.1);
  }
  CharacterWorld w;
  AnimationEventCounter* barks = nullptr;
};

TEST_F(CharactersTest, EveryStateOfEveryCharacterAnimatesOnlyNodesItsTemplateHas) {
  for (const char* path : {"/Cat", "/Owner", "/Sleeper", "/Person", "/Dog", "/Mouse/Model"}) {
    Animator& a = w.animator(path);
    ASSERT_NE(a.controller, nullptr) << path;
    // States are played directly by name, past the controller's transitions, so those that no
    // trigger in these tests reaches are covered too.
    for (const auto& state : a.controller->states) {
      a.play(state.name);
      w.seconds(0.05);
    }
  }
  const auto warnings = w.warnings();
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// One step of a script: set something, then the state expected once it has taken effect.
struct Step {
  std::function<void(Animator&)> act;
  const char* state;
  double within = 0.6;
};

// Steps build on each other: nothing is reset between them, and each waits for its state to be
// free of blending before the next acts.
void play(CharacterWorld& w, const std::string& path, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.state);
    s.act(w.animator(path));
    EXPECT_GE(w.until(path, s.state, s.within), 0.0);
  }
}

TEST_F(CharactersTest, TheOwnerPoursFoodAndComesBackToHerSeat) {
  EXPECT_EQ(w.state("/Owner"), "Sit");
  w.animator("/Owner").setTrigger("GiveFood");
  const double pouring = w.until("/Owner", "GiveFood", 0.5);
  const double back = w.until("/Owner", "Sit", 2.5);
  // The second wait begins where the first ended, so the sum is the time from the trigger until
  // she sits again: 1.75 s, give or take 0.2.
  EXPECT_NEAR(pouring + back, 1.5 + 0.25, 0.2) << "about a second and a half of pouring";
}

TEST_F(CharactersTest, TheOwnerDanglesTheRopeUntilToldToStopAndFallsAsleepOnHerBool) {
  play(w, "/Owner",
       {{[](Animator& a) { a.setBool("rope", true); }, "PlayRope"},
        {[](Animator& a) { a.setTrigger("stop"); }, "Stop"}});
  w.seconds(2.0);
  EXPECT_EQ(w.state("/Owner"), "Stop") << "she holds";
  // Stop is not left again, so the sleeping bool is tried on an owner in a new world.
  CharacterWorld fresh;
  fresh.seconds(0.1);
  play(fresh, "/Owner", {{[](Animator& a) { a.setBool("sleeping", true); }, "Sleep", 1.0}});
}

TEST_F(CharactersTest, TheSleepingOwnerShuddersAndThenWakesForGood) {
  EXPECT_EQ(w.state("/Sleeper"), "Sleep");
  play(w, "/Sleeper",
       {{[](Animator& a) { a.setBool("shake", true); }, "Shake", 0.2},
        {[](Animator& a) { a.setBool("shake", false); }, "Sleep", 0.3},
        {[](Animator& a) { a.setBool("shake", true); }, "Shake", 0.2},
        {[](Animator& a) { a.setTrigger("awake"); }, "Awake", 0.4}});
  // Clearing shake took her back to Sleep before; this time she must still be in Awake three
  // seconds later.
  w.animator("/Sleeper").setBool("shake", false);
  w.seconds(3.0);
  EXPECT_EQ(w.state("/Sleeper"), "Awake");
}

TEST_F(CharactersTest, AHitJostlesThePersonForAboutASecondThenTheyStandAgain) {
  EXPECT_EQ(w.state("/Person"), "Idle");
  Animator& person = w.animator("/Person");
  person.setTrigger("Hit");
  // at the first update, so that a paw touching the other leg a frame later finds it jostled
  const double entered = w.until("/Person", "JostledPassenger", 0.2);
  EXPECT_GE(entered, 0.0);
  // The wait counts whole frames, so a limit of one and a half allows 0 or 1 and leaves room for
  // rounding.
  EXPECT_LE(entered, GameWorld::kFrame * 1.5);
  double jostled = 0.0;
  while (w.state("/Person") == "JostledPassenger" && jostled < 2.0) {
    w.seconds(GameWorld::kFrame);
    jostled += GameWorld::kFrame;
  }
  // The target is 0.95 s, so anything from 0.85 to 1.05 passes; a person who never recovers stops
  // at the loop's 2 s cap and fails.
  EXPECT_NEAR(jostled, 0.8 + 0.15, 0.1);
  EXPECT_EQ(w.state("/Person"), "Idle");
}

TEST_F(CharactersTest, ThePersonsLegsAreSolidTargetsOnEitherSideEachWithItsOwnHiddenCut) {
  auto& physics = *w.world.services().find<PhysicsWorld>();
  physics.syncTransforms();
  const Material* cuts[2] = {nullptr, nullptr};
  for (const auto& [name, side] :
       std::vector<std::pair<std::string, int>>{{"LegL", -1}, {"LegR", 1}}) {
    SCOPED_TRACE(name);
    Node& leg = w.node("/Person/Hips/" + name);
    EXPECT_EQ(leg.tag(), "Legs");
    EXPECT_EQ(leg.localPosition().x > 0.0f ? 1 : -1, side);
    // a tap's ray (which passes through triggers) from in front of the shin finds the leg itself
    const glm::vec3 shin = leg.position() + glm::vec3(0, -0.6f, 0);
    // The ray starts 2 units ahead on +z, 0.6 below the leg's origin, and must report the leg's
    // own node, not a child's.
    const auto hit = physics.raycast(shin + glm::vec3(0, 0, 2), {0, 0, -1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->node, &leg);
    std::vector<MeshRenderer*> meshes;
    leg.getComponentsInChildren(meshes);
    // The cut is told from the leg's other materials by being transparent. The set counts a
    // material shared by several meshes once.
    std::set<const Material*> marks;
    for (const MeshRenderer* m : meshes) {
      if (m->sharedMaterial() && m->sharedMaterial()->transparent)
        marks.insert(m->sharedMaterial().get());
    }
    ASSERT_EQ(marks.size(), 1u) << "one cut-mark material per leg";
    cuts[side > 0 ? 1 : 0] = *marks.begin();
    EXPECT_EQ((*marks.begin())->color().a, 0.0f) << "hidden until struck";
  }
  EXPECT_NE(cuts[0], cuts[1]) << "a strike on one leg must not mark the other";
}

TEST_F(CharactersTest, ACatBehindThePersonStrikesTheLegOnTheSideOfThePawItStrikesWith) {
  // the cat as close as its 0.3 character capsule lets it come, facing the person's back
  const glm::vec3 person = w.node("/Person").position();
  // Cat and person both face +z here, so their right sides line up and Rattack has to meet LegR.
  // /Cat is a root node, which makes this local position a world one.
  w.node("/Cat").setLocalPosition(person + glm::vec3(0, 0, -0.45f));
  for (const auto& [trigger, side, leg] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"Rattack", "Right", "LegR"}, {"Lattack", "Left", "LegL"}}) {
    SCOPED_TRACE(trigger);
    Node& paw = w.node("/Cat/LegFront" + side + "/Paw");
    auto& log = paw.addComponent<TriggerLog>();
    // Stands in for the game, which switches the paw's trigger on for the strike; switched off
    // again below, it cannot add entries during the other paw's strike.
    paw.getComponent<SphereCollider>()->setEnabled(true);
    w.animator("/Cat").setTrigger(trigger);
    w.seconds(0.6);
    paw.getComponent<SphereCollider>()->setEnabled(false);
    EXPECT_EQ(log.entered, std::vector<std::string>{leg});
  }
}

TEST_F(CharactersTest, TheDogSitsBarksAndRunsByItsBools) {
  EXPECT_EQ(w.state("/Dog"), "Sit");
  // Each step sets all three bools, so none is left over from the step before. isSitting is
  // derived: it holds only when both arguments are false. With both true the dog is expected to
  // run.
  const auto set = [](bool barking, bool running) {
    return [=](Animator& a) {
      a.setBool("isSitting", !barking && !running);
      a.setBool("isBarking", barking);
      a.setBool("isRunning", running);
    };
  };
  play(w, "/Dog",
       {{set(true, false), "Bark"},
        {set(true, true), "Run"},
        {set(true, false), "Bark"},
        {set(false, false), "Sit"},
        {set(false, true), "Run"}});
  EXPECT_TRUE(isPlaying(w.animator("/Dog"), "Run"));
  // Bark is entered in the first and third steps, which makes two.
  EXPECT_EQ(barks->barks, 2) << "one bark each time the head jerks";
  auto* body = w.node("/Dog").getComponent<BoxCollider>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->enabled()) << "the chase switches it on";
  EXPECT_TRUE(body->isTrigger)
      << "so the cat's controller and the end zone both raise trigger events";
}

TEST_F(CharactersTest, TheMouseRunsUntilItsDeathTurnsItOver) {
  Node& mouse = w.node("/Mouse");
  auto* catchArea = mouse.getComponent<SphereCollider>();
  ASSERT_NE(catchArea, nullptr);
  EXPECT_TRUE(catchArea->isTrigger);
  // the cat turns to face the mouse's first child: it lies ahead of the nose
  const glm::vec3 ahead =
      mouse.children().front()->position() - mouse.find("Model/Head/Nose")->position();
  // The dot product is how far the child lies beyond the nose along the mouse's forward axis,
  // whichever way the mouse is turned; positive means in front.
  EXPECT_GT(glm::dot(ahead, mouse.rotation() * glm::vec3(0, 0, 1)), 0.0f);

  EXPECT_EQ(w.state("/Mouse/Model"), "Run");
  w.animator("/Mouse/Model").setTrigger("Dead");
  EXPECT_GE(w.until("/Mouse/Model", "Dead", 0.2), 0.0);
  w.seconds(2.0);
  EXPECT_EQ(w.state("/Mouse/Model"), "Dead");
  // Below -0.9 the model's up axis is within about 26 degrees of straight down.
  EXPECT_LT((w.node("/Mouse/Model").rotation() * glm::vec3(0, 1, 0)).y, -0.9f) << "on its back";
}

}  // namespace
}  // namespace pounce::testing

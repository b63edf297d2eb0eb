/*
 * Builds a small game scene around one cat and steps it frame by frame for the tests. The two
 * machine functions assemble animation controllers by name, and the constructor puts one of them
 * on the cat. The scene goes up in a fixed order: the game's own nodes, the level's control flags,
 * the interface, floor and camera, the cat, and last the caller's `extra`, which needs the
 * finished cat. Time then passes only through `frame`, which the other stepping calls use, so each
 * step treats input alike. Outcomes are read back from the events the world has recorded.
 */
#include "cat/cat_world.h"

#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace pounce::testing {
namespace {

// Builds a controller through chained calls. Transitions look up their states and parameters by
// name the moment they are added, so everything they mention has to be added first.
struct MachineBuilder {
  std::shared_ptr<AnimatorController> machine = std::make_shared<AnimatorController>();

  MachineBuilder& parameter(const std::string& name, ParameterType type, double value = 0) {
    machine->parameters.push_back({name, type, value});
    return *this;
  }
  /// An empty state lasts one second at speed 1; `length` stretches it with a clip of that
  /// length that calls `event` at its end, if given.
  MachineBuilder& state(const std::string& name, float length = 1.0f, bool loop = false,
                        const std::string& event = {}) {
    AnimatorState s;
    s.name = name;
    s.loop = loop;
    if (length != 1.0f || !event.empty()) {
      s.clip = std::make_shared<AnimationClip>();
      s.clip->name = name;
      s.clip->length = length;
      s.clip->loop = loop;
      // At 0.9 of the length the event comes before the transition that leaves the state at 1.0. A
      // strike of 0.45 seconds calls it at about 0.405.
      if (!event.empty()) s.clip->events.push_back({length * 0.9f, event, {}});
    }
    machine->states.push_back(std::move(s));
    return *this;
  }
  int index(std::string_view name) const { return machine->findState(name); }
  TransitionCondition when(std::string_view parameter, ConditionMode mode, double t = 0) const {
    return {machine->findParameter(parameter), mode, t};
  }
  MachineBuilder& transition(std::string_view from, std::string_view to,
                             std::vector<TransitionCondition> conditions,
                             std::optional<float> exitTime = {}) {
    AnimatorTransition t;
    t.to = index(to);
    t.conditions = std::move(conditions);
    t.exitTime = exitTime;
    // An empty `from` means the transition can be taken from any state.
    if (from.empty()) {
      machine->anyStateTransitions.push_back(std::move(t));
    } else {
      machine->states[static_cast<std::size_t>(index(from))].transitions.push_back(std::move(t));
    }
    return *this;
  }
};

}  // namespace

// Some parameters, such as "run", "turnL", "KillMouse" and "hit", lead to no transition here. They
// exist so that the cat's code can set them and the tests can read the flags, while the state
// stays as it was.
std::shared_ptr<AnimatorController> catMachine() {
  MachineBuilder b;
  using P = ParameterType;
  using M = ConditionMode;
  // Starts true because both Walk and Back require it, so the cat can walk unless something clears
  // it.
  b.parameter("continue", P::Bool, 1);
  for (const char* name : {"walk", "run", "run2", "back", "turnL", "turnR"}) {
    b.parameter(name, P::Bool);
  }
  b.parameter("speed", P::Float, 1).parameter("TapCount", P::Int);
  for (const char* name : {"jumpInPlace", "Lattack", "Rattack", "jumpCatch", "Eat", "fall",
                           "KillMouse", "AttackDog", "dead", "hit"}) {
    b.parameter(name, P::Trigger);
  }
  b.state("Idle_1", 1.0f, true)
      .state("Walk", 1.0f, true)
      .state("Back", 1.0f, true)
      .state("Jump_F", 0.9f)
      .state("Attack_Left", 0.45f, false, "ResetAnim")
      .state("Attack_Right", 0.45f, false, "ResetAnim")
      .state("Meow")
      .state("Eat", 1.0f, true)
      .state("Fall", 0.6f)
      .state("Jump_F 1", 0.8f);
  // Done only after both the state and the parameter exist, since both are looked up by name.
  // "speed" starts at 1, so the jump plays at its normal pace until code changes it.
  b.machine->states[static_cast<std::size_t>(b.index("Jump_F"))].speedParameter =
      b.machine->findParameter("speed");
  b.transition("", "Jump_F", {b.when("jumpInPlace", M::Trigger)})
      .transition("", "Attack_Left", {b.when("Lattack", M::Trigger)})
      .transition("", "Attack_Right", {b.when("Rattack", M::Trigger)})
      .transition("", "Eat", {b.when("Eat", M::Trigger)})
      .transition("", "Fall", {b.when("fall", M::Trigger)})
      .transition("Idle_1", "Jump_F 1", {b.when("jumpCatch", M::Trigger)})
      .transition("Idle_1", "Meow", {b.when("TapCount", M::Greater, 0)})
      .transition("Idle_1", "Walk", {b.when("walk", M::IsTrue), b.when("continue", M::IsTrue)})
      .transition("Idle_1", "Back", {b.when("back", M::IsTrue), b.when("continue", M::IsTrue)})
      .transition("Walk", "Idle_1", {b.when("walk", M::IsFalse)})
      .transition("Back", "Idle_1", {b.when("back", M::IsFalse)})
      .transition("Meow", "Idle_1", {b.when("TapCount", M::Equals, 0)});
  // With no conditions and an exit time of 1, these states return to idle once they have played
  // through. "Eat" is not among them, so it keeps looping until a trigger moves it on.
  for (const char* once : {"Jump_F", "Attack_Left", "Attack_Right", "Fall", "Jump_F 1"}) {
    b.transition(once, "Idle_1", {}, 1.0f);
  }
  return b.machine;
}

// Food is given for one pass and then she sits again. Awake has no transition of its own, so only
// the "GiveFood" trigger leads out of it.
std::shared_ptr<AnimatorController> ownerMachine() {
  MachineBuilder b;
  using P = ParameterType;
  b.parameter("GiveFood", P::Trigger)
      .parameter("stop", P::Trigger)
      .parameter("awake", P::Trigger)
      .parameter("shake", P::Bool);
  b.state("Sit", 1.0f, true).state("GiveFood").state("Awake", 1.0f, true);
  b.transition("", "GiveFood", {b.when("GiveFood", ConditionMode::Trigger)})
      .transition("", "Awake", {b.when("awake", ConditionMode::Trigger)})
      .transition("GiveFood", "Sit", {}, 1.0f);
  return b.machine;
}

// The lambda reads `recipe_`, declared before `world_`, and fills `cat_`, declared after it. It
// must therefore run from `load` in the body, when all members exist. It also keeps `this`, so the
// object has to stay where it was built.
CatWorld::CatWorld(CatScene recipe)
    : recipe_(std::move(recipe)), world_([this](Scene& scene) {
        GameSceneRecipe game;
        game.levelNums = {recipe_.levelNum};
        game.sounds = defaultSounds();
        buildGameScene(scene, game);
        auto* gm = scene.findComponent<GameManager>();
        Level& level = *gm->levelManager->levels.front();
        level.useJoystick = recipe_.useJoystick;
        level.useJoystick2 = recipe_.useJoystick2;
        level.useTap = recipe_.useTap;
        GamePlay& play = gm->uiManager->gamePlay;
        Node& count = scene.createNode("BreakCount", play.panel.get());
        // Hidden here so that a test can see whether the level's start shows it.
        count.setActive(false);
        play.countText.reset(&count.addComponent<Text>());
        Node& hint = scene.createNode("TapHint", play.panel.get());
        hint.setActive(false);
        play.tapTojumpText.reset(&scene.createNode("Label", &hint).addComponent<Text>());

        scene.createNode("Floor").addComponent<BoxCollider>().size = {40.0f, 0.1f, 40.0f};
        // Half of the 0.1 thickness is 0.05, so the top of the floor is exactly y = 0.
        scene.find("/Floor")->setPosition({0.0f, -0.05f, 0.0f});
        Node& camera = scene.createNode("Main Camera");
        camera.setTag(Camera::MainTag);
        camera.addComponent<Camera>();
        // Behind the cat and looking along +z, so pushing the stick up means a move toward +z.
        camera.setPosition({0.0f, 3.0f, -5.0f});
        camera.lookAt({0.0f, 0.5f, 0.0f});
        Node& forward = scene.createNode("CameraForward");
        Node& stickNode = scene.createNode("Joystick", play.panel.get());
        stickNode.addComponent<RectTransform>();
        auto& stick = stickNode.addComponent<Joystick>();

        Node& catNode = scene.createNode("Cat");
        catNode.setPosition({0.0f, 0.02f, 0.0f});
        auto& body = catNode.addComponent<CharacterController>();
        // Half the height of 0.8 is 0.4, so the capsule's bottom is at the node's origin and the
        // node's y is the height of the feet.
        body.center = {0.0f, 0.4f, 0.0f};
        body.radius = 0.3f;
        body.height = 0.8f;
        auto& animator = catNode.addComponent<Animator>();
        animator.controller = catMachine();
        auto& cat = catNode.addComponent<CatController>();
        cat.joystick.reset(&stick);
        cat.charController.reset(&body);
        cat.anim.reset(&animator);
        cat.mainCamera.reset(&camera);
        cat.cameraForward.reset(&forward);
        cat.speed = 2.0f;
        cat.rotSpeed = 180.0f;
        for (const char* side : {"PawL", "PawR"}) {
          Node& paw = scene.createNode(side, &catNode);
          // The fourth letter tells the sides apart: "PawL" goes to x = -0.15 and "PawR" to 0.15.
          paw.setLocalPosition({side[3] == 'L' ? -0.15f : 0.15f, 0.2f, 0.4f});
          auto& collider = paw.addComponent<SphereCollider>();
          collider.radius = 0.1f;
          collider.isTrigger = true;
          collider.setEnabled(false);
          (side[3] == 'L' ? cat.Lpaw : cat.Rpaw).reset(&collider);
        }
        cat_.reset(&cat);
        // Last, and still before the first frame, so it can replace anything set above, for
        // instance empty the paws, and the cat starts with the result.
        if (recipe_.extra) recipe_.extra(scene, cat);
      }) {
  world_.load();
  frames(1);  // starts run: the level's root shows, the cat reads its record
}

void CatWorld::frame(const std::function<void(Input&)>& act) {
  Input& input = world_.services().input;
  // Clears the last frame's presses and releases before `act` adds new ones. In the other order
  // the world would never see them.
  input.beginFrame();
  if (act) act(input);
  world_.frames(1);
}

void CatWorld::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void CatWorld::seconds(double s) {
  // Adding a half rounds to the nearest frame, so a quotient of 35.9999 gives 36 frames and not
  // 35.
  frames(static_cast<int>(s / GameWorld::kFrame + 0.5));
}

std::vector<std::string> CatWorld::results() const {
  std::vector<std::string> out;
  for (const auto& e : world_.events("level")) out.push_back(e.value("result", ""));
  return out;
}

// Takes two frames, so the world sees the press and the release separately.
void CatWorld::tap(glm::vec2 pixel) {
  frame([pixel](Input& in) { in.press(pixel); });
  frame([](Input& in) { in.release(); });
}

}  // namespace pounce::testing

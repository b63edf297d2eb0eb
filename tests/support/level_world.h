// LevelWorld: the game scene of game_scene.h plus a cat (character controller, CatController,
// a real Animator, the chase's movement components), a main camera with its follow camera
// and tween ids, and a floor, all in a headless run of the engine's services (real Bullet
// world, animators, tweens, loopback audio). Each test adds its level objects.
//
// The cat's state machine has a state per trigger: firing "dead" takes it to the state
// "dead" on the next animation step, so a test reads triggers through the current state.
#pragma once

#include "actors/dog.h"
#include "camera/complete_camera_controller.h"
#include "cat/cat_controller.h"
#include "engine/anim/animator.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/text.h"
#include "game/game_scene.h"
#include "movement/forward_movement.h"
#include "movement/rotate.h"
#include "movement/swerve_input_system.h"
#include "movement/swerve_movement.h"
#include "support/game_world.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace pounce::testing {

/// A state machine with the named bools, and for each trigger an any-state transition to a
/// state of the trigger's name lasting `triggerSeconds`, then back to the first state.
inline std::shared_ptr<AnimatorController> triggerMachine(
    std::initializer_list<const char*> states, std::initializer_list<const char*> bools,
    std::initializer_list<const char*> triggers, float triggerSeconds = 0.5f) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "test";
  for (const char* s : states) {
    AnimatorState state;
    state.name = s;
    c->states.push_back(state);
  }
  for (const char* b : bools) c->parameters.push_back({b, ParameterType::Bool, 0.0});
  for (const char* t : triggers) {
    c->parameters.push_back({t, ParameterType::Trigger, 0.0});
    AnimatorState state;
    state.name = t;
    state.speed = 1.0f / triggerSeconds;
    AnimatorTransition back;  // to the first state once the trigger's state has played
    back.to = 0;
    back.exitTime = 1.0f;
    state.transitions.push_back(back);
    c->states.push_back(state);
    AnimatorTransition go;
    go.to = static_cast<int>(c->states.size()) - 1;
    go.conditions.push_back({static_cast<int>(c->parameters.size()) - 1});
    c->anyStateTransitions.push_back(go);
  }
  return c;
}

/// The cat's own machine: every name the cat sets, "Idle_1" first.
inline std::shared_ptr<AnimatorController> reactingCatMachine() {
  auto c = triggerMachine({"Idle_1"}, {"continue", "walk", "run", "run2", "back", "turnL", "turnR"},
                          {"jumpInPlace", "Lattack", "Rattack", "jumpCatch", "Eat", "fall",
                           "KillMouse", "AttackDog", "dead", "hit"});
  c->parameters.push_back({"speed", ParameterType::Float, 1.0});
  c->parameters.push_back({"TapCount", ParameterType::Int, 0.0});
  return c;
}

/// The default catalogue and every sound the cat, the dog and the paws play.
inline std::vector<Sound> levelSounds() {
  std::vector<Sound> all = defaultSounds();
  for (const char* name : {"Dog", "scream", "attack", "WhooseTitle", "Grunt", "rope", "bounce",
                           "purr", "pour", "eating"}) {
    all.push_back(sound(name, 0.2));
  }
  return all;
}

struct LevelWorldRecipe {
  int levelNum = 1;
  std::vector<Sound> sounds = levelSounds();
};

class LevelWorld {
 public:
  using Builder = std::function<void(Scene&, LevelWorld&)>;

  explicit LevelWorld(Builder build, LevelWorldRecipe recipe = {})
      : recipe_(std::move(recipe)),
        build_(std::move(build)),
        world_([this](Scene& s) { buildScene(s); }) {
    world_.load();
  }

  // Filled on every (re)build.
  CatController* cat = nullptr;
  GameManager* game = nullptr;
  Animator* catAnim = nullptr;
  Node* catNode = nullptr;
  CompleteCameraController* follow = nullptr;
  Text* countText = nullptr;
  Node* tapPrompt = nullptr;

  GameWorld& world() { return world_; }
  Scene& scene() { return world_.scene(); }
  void frames(int n = 1) { world_.frames(n); }
  void seconds(double s) { world_.seconds(s); }
  /// Starts the level as the menu's button does.
  void start() {
    game->GameStart();
    frames();
  }

  /// One frame with a new press of the pointer, then one with its release.
  void tap(glm::vec2 at = {10.0f, 10.0f}) {
    Input& input = world_.services().input;
    input.beginFrame();
    input.press(at);
    world_.frames();
    input.beginFrame();
    input.release();
    world_.frames();
    input.beginFrame();
  }

  /// A trigger box whose centre is at `position`, `size` across, under `parent` (or the root).
  static Node& triggerBox(Scene& s, const std::string& name, glm::vec3 position,
                          glm::vec3 size = glm::vec3(0.6f), Node* parent = nullptr) {
    Node& n = s.createNode(name, parent);
    n.setPosition(position);
    auto& box = n.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return n;
  }

  /// Walks the cat (its controller) to `position`, so that it enters what lies there.
  void walkCatTo(glm::vec3 position, int steps = 1) {
    catNode->setPosition(position);
    world_.frames(steps);
  }

  /// A tween with identifier `id` that moves a fresh node by +1 in x over 0.1 s, on `host`;
  /// returns the moved node, whose x tells whether the tween ran.
  static Node& probeTween(Scene& s, Node& host, const std::string& id, const std::string& name) {
    Node& moved = s.createNode(name);
    auto& tween = host.addComponent<TweenAnimation>();
    tween.id = id;
    tween.target.reset(&moved);
    tween.kind = TweenKind::Move;
    tween.endValue = {1.0f, 0.0f, 0.0f};
    tween.duration = 0.1f;
    tween.autoplay = false;
    return moved;
  }

  [[nodiscard]] std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& e : world_.events("sound")) {
      if (e.value("action", "") == "play") out.push_back(e.value("name", ""));
    }
    return out;
  }
  [[nodiscard]] int hapticCount(std::string_view kind) const {
    const auto events = world_.events("haptic");
    return static_cast<int>(std::count_if(
        events.begin(), events.end(), [&](const auto& e) { return e.value("kind", "") == kind; }));
  }
  [[nodiscard]] std::vector<std::string> logLines() const {
    std::vector<std::string> out;
    for (const auto& e : world_.events("log")) out.push_back(e.value("text", ""));
    return out;
  }
  /// Level results so far with that outcome ("won" or "lost").
  [[nodiscard]] int results(std::string_view outcome) const {
    const auto events = world_.events("level");
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
      return e.value("result", "") == outcome;
    }));
  }

 private:
  void buildScene(Scene& s) {
    buildGameScene(s, {.levelNums = {recipe_.levelNum}, .sounds = recipe_.sounds});
    game = s.find("/GameManager")->getComponent<GameManager>();
    auto* ui = s.find("/UI")->getComponent<UiManager>();
    Node& gamePlay = *s.find("/UI/GamePlay");
    countText = &s.createNode("BreakCount", &gamePlay).addComponent<Text>();
    countText->node().setActive(false);
    tapPrompt = &s.createNode("TapHint", &gamePlay);
    tapPrompt->setActive(false);
    ui->gamePlay.countText.reset(countText);
    ui->gamePlay.tapTojumpText.reset(&s.createNode("Label", tapPrompt).addComponent<Text>());

    Node& floor = s.createNode("Floor");
    floor.setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<BoxCollider>().size = {60.0f, 1.0f, 60.0f};

    Node& camera = s.createNode("Main Camera");
    camera.setTag(Camera::MainTag);
    camera.setPosition({0.0f, 4.0f, -6.0f});
    camera.lookAt({0.0f, 0.0f, 0.0f});
    camera.addComponent<Camera>();
    follow = &camera.addComponent<CompleteCameraController>();
    follow->startFollow = true;

    catNode = &s.createNode("Cat");
    auto& body = catNode->addComponent<CharacterController>();
    body.center = {0.0f, 0.4f, 0.0f};
    body.radius = 0.3f;
    body.height = 0.8f;
    catAnim = &catNode->addComponent<Animator>();
    catAnim->controller = reactingCatMachine();
    cat = &catNode->addComponent<CatController>();
    cat->anim.reset(catAnim);
    cat->charController.reset(&body);
    cat->mainCamera.reset(&camera);
    cat->cameraForward.reset(catNode);
    cat->speed = 4.0f;
    cat->rotSpeed = 300.0f;
    follow->player.reset(catNode);
    catNode->addComponent<SwerveInputSystem>();
    catNode->addComponent<SwerveMovement>().setEnabled(false);
    auto& forward = catNode->addComponent<ForwardMovement>();
    forward.speed = 20.0f;
    forward.anim.reset(catAnim);
    forward.setEnabled(false);
    catNode->addComponent<Rotate>().setEnabled(false);

    if (build_) build_(s, *this);
  }

  LevelWorldRecipe recipe_;
  Builder build_;
  GameWorld world_;
};

}  // namespace pounce::testing

// A headless world for the cat: the game's core nodes (manager, levels, interface, sounds), a
// floor, a camera, the cat with its character controller, a small state machine that holds
// the names the cat's code asks for, and the owner's. Frames clear the pointer's edges first,
// as the platform does.
#pragma once

#include "cat/cat_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/node.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/game_scene.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pounce::testing {

/// Names the cat's code sets and queries, with one-second empty states paced by `speed`.
std::shared_ptr<AnimatorController> catMachine();
/// The owner's: "GiveFood" and "stop" triggers, "shake" and "awake".
std::shared_ptr<AnimatorController> ownerMachine();

struct CatScene {
  int levelNum = 1;
  bool useJoystick = true;
  bool useJoystick2 = false;
  bool useTap = false;
  /// Extra nodes and settings, after the cat is built.
  std::function<void(Scene&, CatController&)> extra = {};
};

class CatWorld {
 public:
  explicit CatWorld(CatScene recipe = {});

  void frame(const std::function<void(Input&)>& act = {});
  void frames(int n);
  void seconds(double s);
  /// A press at a screen pixel this frame, released on the next.
  void tap(glm::vec2 pixel);
  void stick(float h, float v) { world_.services().input.setStick({h, v}); }

  [[nodiscard]] Scene& scene() { return world_.scene(); }
  [[nodiscard]] CatController& cat() { return *cat_; }
  [[nodiscard]] Node& catNode() { return cat_->node(); }
  [[nodiscard]] GameManager& game() { return *GameManager::Instance; }
  [[nodiscard]] std::string state() const { return std::string(cat_->anim->currentStateName()); }
  /// Level results reported so far: "won" or "lost" each.
  [[nodiscard]] std::vector<std::string> results() const;
  [[nodiscard]] GameWorld& world() { return world_; }

 private:
  CatScene recipe_;
  GameWorld world_;
  Ref<CatController> cat_;
};

}  // namespace pounce::testing

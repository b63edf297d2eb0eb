// NavRoom: a small level in a scene file of a temp assets folder (a shared floor, one box in
// the middle, a walker with an agent and maybe a follower), baked with the same code as the
// build's bake, and run headless by the real engine services.
#pragma once

#include "engine/nav/nav.h"
#include "engine/scene/scene.h"
#include "support/game_world.h"
#include "support/temp_folder.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace pounce::testing {

struct RoomLayout {
  glm::vec3 boxCenter{0.0f, 0.25f, 0.0f};
  glm::vec3 boxSize{2.0f, 0.5f, 0.6f};
  float agentRadius = 0.15f;           ///< the surface's bake setting
  glm::vec3 start{0.0f, 0.0f, -2.0f};  ///< the walker's
  float stoppingDistance = 0.0f;
  std::vector<glm::vec3> waypoints;  ///< none: the walker has no follower
  bool loop = true;
  nlohmann::json extraNodes = nlohmann::json::array();  ///< more nodes under the level
};

/// The scene file's text for a layout: /Room/Floor (shared), /Level (the surface) with
/// /Level/Box, /Level/Walker and /Level/Waypoints/W0...
[[nodiscard]] std::string roomScene(const RoomLayout& layout);

class NavRoom {
 public:
  /// Writes the layout's scene and bakes it.
  explicit NavRoom(const RoomLayout& layout = {});

  /// Writes a scene file over the baked one, leaving the bake as it was.
  void rewrite(const RoomLayout& layout);
  /// Bakes the scene file as it is now.
  void bake();
  /// What `pounce check` finds in the scene file.
  [[nodiscard]] LoadReport check();
  /// Loads the scene into a headless world (it must load without problems).
  GameWorld& play();
  [[nodiscard]] GameWorld& world() { return *world_; }

  [[nodiscard]] Node& walker();
  [[nodiscard]] NavMeshAgent& agent() { return *walker().getComponent<NavMeshAgent>(); }
  [[nodiscard]] WaypointFollower& follower() { return *walker().getComponent<WaypointFollower>(); }
  /// Walks until the agent has come to rest within its stopping distance, at most `limit` s;
  /// calls `each` after every frame.
  void walkUntilArrived(double limit, const std::function<void()>& each = {});

  TempFolder folder;
  std::filesystem::path sceneFile;
  ComponentRegistry registry;
  AssetLibrary assets;

 private:
  std::optional<GameWorld> world_;
};

}  // namespace pounce::testing

/*
 * Builds a scene file from a layout and puts it through baking, checking and headless play. The
 * constructor writes the JSON text and then bakes it, since the bake reads the file from disk; a
 * later rewrite without a bake leaves the two out of step, which is how tests get a stale bake.
 * Checking and playing share one registry and asset library, and the library is cleared after a
 * bake and before a check. The walker helpers need a world, so `play` has to come first.
 */
#include "nav_room.h"

#include "engine/app/engine_components.h"
#include "engine/nav/scene_bake.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pounce::testing {
namespace {

nlohmann::json xyz(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

}  // namespace

std::string roomScene(const RoomLayout& layout) {
  using nlohmann::json;
  json walker = {{"name", "Walker"},
                 {"position", xyz(layout.start)},
                 {"components",
                  {{{"type", "NavMeshAgent"},
                    {"speed", 1.5},
                    {"acceleration", 8},
                    {"angularSpeed", 720},
                    {"radius", 0.1},
                    {"stoppingDistance", layout.stoppingDistance}},
                   {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.1}}}}};
  json waypoints = json::array();
  json paths = json::array();
  for (std::size_t i = 0; i < layout.waypoints.size(); ++i) {
    const std::string name = std::string("W").append(std::to_string(i));
    waypoints.push_back({{"name", name}, {"position", xyz(layout.waypoints[i])}});
    paths.push_back("/Level/Waypoints/" + name);
  }
  if (!paths.empty()) {
    walker["components"].push_back({{"type", "WaypointFollower"},
                                    {"waypoints", paths},
                                    {"loop", layout.loop},
                                    {"arriveDistance", 0.1}});
  }
  // The surface has to stay the first component here, and the level the second root node: a bake
  // test looks for "/nodes/1/components/0/navMesh" in the reported problem.
  json level = {{"name", "Level"},
                {"components",
                 {{{"type", "NavMeshSurface"},
                   {"navMesh", "nav/room.navmesh"},
                   {"sharedGeometry", {"/Room"}},
                   {"agentRadius", layout.agentRadius},
                   {"cellSize", 0.05}}}},
                {"children",
                 {{{"name", "Box"},
                   {"position", xyz(layout.boxCenter)},
                   {"components", {{{"type", "BoxCollider"}, {"size", xyz(layout.boxSize)}}}}},
                  walker,
                  {{"name", "Waypoints"}, {"children", waypoints}}}}};
  for (const json& extra : layout.extraNodes) level["children"].push_back(extra);
  // Centre -0.05 with height 0.1 puts the floor's top at y = 0, the walker's default start height.
  json room = {
      {"name", "Room"},
      {"children",
       {{{"name", "Floor"},
         {"components",
          {{{"type", "BoxCollider"}, {"center", {0, -0.05, 0}}, {"size", {6, 0.1, 6}}}}}}}}};
  return json{{"nodes", {room, level}}}.dump(1);
}

// `folder` is declared before `sceneFile`, so its path exists when the initializer uses it.
NavRoom::NavRoom(const RoomLayout& layout) : sceneFile(folder.path() / "room.json") {
  registerEngineComponents(registry, assets);
  assets.setRoot(folder.path());
  rewrite(layout);
  bake();
}

void NavRoom::rewrite(const RoomLayout& layout) {
  std::ofstream(sceneFile, std::ios::trunc) << roomScene(layout);
}

void NavRoom::bake() {
  ComponentRegistry bakeRegistry;  // as the build's tool: a run of its own
  AssetLibrary bakeAssets;
  registerEngineComponents(bakeRegistry, bakeAssets);
  bakeAssets.setRoot(folder.path());
  const SceneBakeReport report = bakeScene(sceneFile, bakeRegistry, bakeAssets);
  for (const std::string& p : report.problems) ADD_FAILURE() << p;
  ASSERT_EQ(report.written.size(), 1u);
  assets.clear();
}

LoadReport NavRoom::check() {
  assets.clear();
  return checkScene(sceneFile, registry, assets);
}

GameWorld& NavRoom::play() {
  // A failed assert leaves just the lambda, so the test is marked as failed but `play` carries on.
  // Calling `play` again replaces the world.
  world_.emplace([this](Scene& scene) {
    const LoadReport report = loadScene(sceneFile, scene, registry, assets);
    ASSERT_TRUE(report.ok()) << report.text();
  });
  world_->load();
  return *world_;
}

Node& NavRoom::walker() {
  Node* n = world_->scene().find("/Level/Walker");
  EXPECT_NE(n, nullptr);
  return *n;
}

void NavRoom::walkUntilArrived(double limit, const std::function<void()>& each) {
  for (double t = 0; t < limit; t += GameWorld::kFrame) {
    world_->frames(1);
    if (each) each();
    const NavMeshAgent& a = agent();
    // Being near is not enough: the agent must also have a path and be at exactly zero speed. The
    // 1e-4 allows for rounding when the stopping distance is 0.
    if (a.hasPath() && a.remainingDistance() <= a.stoppingDistance + 1e-4f &&
        glm::length(a.velocity()) == 0.0f)
      return;
  }
  ADD_FAILURE() << "the walker did not arrive within " << limit << " s";
}

}  // namespace pounce::testing

/*
 * Turns the levels of a scene into JSON rows by searching its components for the first
 * LevelManager1 and walking that manager's list.
 */
#include "game/level_listing.h"

#include "engine/core/scene.h"
#include "game/level_manager1.h"

nlohmann::ordered_json describeLevels(const pounce::Scene& scene) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  const LevelManager1* manager = nullptr;
  for (pounce::Component* c : scene.components()) {
    // A failed cast sets the pointer back to null, so it is still null after the loop if nothing
    // matched.
    if ((manager = dynamic_cast<const LevelManager1*>(c))) break;
  }
  if (!manager) return rows;
  int position = 0;
  for (const auto& level : manager->levels) {
    // Counted before the null check, so an empty second slot leaves rows with positions 1 and 3.
    ++position;
    if (!level) continue;
    rows.push_back({{"position", position},
                    {"levelNum", level->levelNum},
                    {"useJoystick", level->useJoystick},
                    {"useJoystick2", level->useJoystick2},
                    {"useTap", level->useTap},
                    {"levelAim", level->levelAim}});
  }
  return rows;
}

// The level list of a scene as data: one object per level record in play order.
#pragma once

#include <nlohmann/json.hpp>

namespace pounce {
class Scene;
}

/// [{"position": 1, "levelNum", "useJoystick", "useJoystick2", "useTap", "levelAim"}, ...] from
/// the scene's LevelManager1; empty when it has none.
[[nodiscard]] nlohmann::ordered_json describeLevels(const pounce::Scene& scene);

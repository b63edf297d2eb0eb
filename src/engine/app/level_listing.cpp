/*
 * Loads a scene without playing it, asks the game for rows that describe its levels and prints
 * them as a table or as JSON. Load problems go to stderr, which keeps stdout free for the list.
 */
#include "engine/app/level_listing.h"

#include "engine/app/scene_tools.h"
#include "engine/core/services.h"
#include "engine/scene/scene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pounce {
namespace {

// Strings print bare, since dump would put them in quotes.
std::string cellText(const nlohmann::ordered_json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::string levelTable(const nlohmann::ordered_json& rows) {
  if (!rows.is_array() || rows.empty()) return "no levels\n";
  std::vector<std::string> keys;
  // The first row decides the columns and, as ordered_json keeps insertion order, their sequence.
  // A key missing from a later row shows as null; a key found only there is left out.
  for (const auto& [key, value] : rows.front().items()) keys.push_back(key);
  std::vector<std::size_t> widths;
  for (const std::string& key : keys) widths.push_back(key.size());
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      widths[i] =
          std::max(widths[i], cellText(row.value(keys[i], nlohmann::ordered_json())).size());
    }
  }
  std::string out;
  auto line = [&](auto cell) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A column whose widest entry has 5 bytes is filled to 7, leaving two blanks before the
      // next.
      std::string text = cell(i);
      // The last column (the aim) is not padded.
      if (i + 1 < keys.size()) text.resize(widths[i] + 2, ' ');
      out += text;
    }
    out += '\n';
  };
  line([&](std::size_t i) { return keys[i]; });
  for (const auto& row : rows) {
    line([&](std::size_t i) { return cellText(row.value(keys[i], nlohmann::ordered_json())); });
  }
  return out;
}

int runLevels(const LaunchOptions& options, const GameDefinition& game) {
  const auto tools = openSceneTools(options.assets, game);
  if (!tools) return 2;
  const std::filesystem::path file =
      options.scene.empty() ? tools->assetsDir / game.bundledScene : options.scene;
  Services services;
  // Declared after services and tools, so the scene is destroyed before them.
  Scene scene(services);
  const LoadReport report = loadScene(file, scene, tools->registry, tools->library);
  if (!report.ok()) {
    std::fputs(report.text().c_str(), stderr);
    return 2;
  }
  // Without describeLevels the array is empty and prints as [] or as "no levels".
  const nlohmann::ordered_json rows =
      game.describeLevels ? game.describeLevels(scene) : nlohmann::ordered_json::array();
  const std::string text = options.json ? rows.dump(2) + "\n" : levelTable(rows);
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace pounce

// Every field of every component the house may use can be written in a scene file. A component
// object in a file keeps two keys for itself, "type" (the component's type) and "enabled", so a
// field of either name could never be set by a scene.
#include "engine/app/engine_components.h"
#include "game_components.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace pounce::testing {
namespace {

TEST(HouseSceneFields, NoComponentHasAFieldNamedLikeTheKeysOfAComponentObject) {
  ComponentRegistry registry;
  AssetLibrary assets;
  registerEngineComponents(registry, assets);
  registerGameComponents(registry);
  std::stringstream names(registry.names());
  std::string name;
  int checked = 0;
  while (std::getline(names, name, ',')) {
    name.erase(0, name.find_first_not_of(' '));
    const ComponentRegistry::Entry* entry = registry.find(name);
    ASSERT_NE(entry, nullptr) << '"' << name << '"';
    ++checked;
    for (const char* reserved : {"type", "enabled"}) {
      EXPECT_EQ(entry->info->field(reserved), nullptr)
          << name << " has a field \"" << reserved << "\" that no scene file can set";
    }
  }
  EXPECT_GT(checked, 20) << registry.names();
}

// Component types named by a file's "components", written as a list of objects with a "type" or as
// an object of overrides keyed by type.
void collectComponentTypes(const nlohmann::json& value, std::set<std::string>& types) {
  if (value.is_array()) {
    for (const nlohmann::json& item : value) collectComponentTypes(item, types);
    return;
  }
  if (!value.is_object()) return;
  for (const auto& [key, item] : value.items()) {
    if (key == "components" && item.is_array()) {
      for (const nlohmann::json& component : item) {
        if (component.contains("type")) types.insert(component["type"].get<std::string>());
      }
    } else if (key == "components" && item.is_object()) {
      for (const auto& [type, overrides] : item.items()) types.insert(type);
    }
    collectComponentTypes(item, types);
  }
}

// Each game component registers itself in its own file; one left out of the link, or never
// registered, would only show when a level that uses it loads.
TEST(HouseSceneFields, EveryComponentTypeTheSceneFilesUseIsRegistered) {
  ComponentRegistry registry;
  AssetLibrary assets;
  registerEngineComponents(registry, assets);
  registerGameComponents(registry);
  std::set<std::string> types;
  int files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(POUNCE_SOURCE_DIR) + "/assets")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    collectComponentTypes(nlohmann::json::parse(in), types);
    ++files;
  }
  EXPECT_GT(files, 10);
  EXPECT_TRUE(types.contains("CatController") && types.contains("GameManager"));
  for (const std::string& type : types) {
    EXPECT_NE(registry.find(type), nullptr) << '"' << type << "\" is used by a scene file";
  }
}

}  // namespace
}  // namespace pounce::testing

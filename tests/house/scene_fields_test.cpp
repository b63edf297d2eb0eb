// Every field of every component the house may use can be written in a scene file. A component
// object in a file keeps two keys for itself, "type" (the component's type) and "enabled", so a
// field of either name could never be set by a scene.
#include "engine/app/engine_components.h"
#include "game_components.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pounce::testing

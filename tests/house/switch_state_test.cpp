#include "engine/ui/toggle.h"
#include "house_run.h"
#include "house_world.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// A switch turned off in an earlier run reads off when the menu comes back.
TEST(HouseSwitches, ShowTheStoredSettingsWhenTheSceneStarts) {
  for (const auto& [music, sound] : {std::pair{"Off", "On"}, std::pair{"On", "Off"}}) {
    HouseWorld house;
    house.world.store().setString("Music", music);
    house.world.store().setString("Sound", sound);
    house.world.load();
    house.world.frames(2);
    EXPECT_EQ(house.component<Toggle>(kMusicSwitch).isOn, std::string(music) == "On");
    EXPECT_EQ(house.component<Toggle>(kSoundSwitch).isOn, std::string(sound) == "On");
    EXPECT_EQ(house.world.store().getString("Music", ""), music) << "showing it stores nothing";
  }
}

}  // namespace
}  // namespace pounce::testing

/*
 * Checks the player's settings on the game manager: their defaults, the store key behind each, how
 * odd stored values are read, and how switches and volumes act on sound that is already playing.
 * The fixture loads a one-level scene with an empty store and runs two frames, so the music is
 * under way when a test begins. The persistence test instead runs two worlds one after the other
 * on the same folder.
 */
#include "engine/audio/audio_source.h"
#include "game_scene.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pounce::testing {
namespace {

struct SettingsTest : ::testing::Test {
  GameSceneRecipe description{{1}, defaultSounds()};
  GameWorld world{[this](Scene& s) { buildGameScene(s, description); }};
  SettingsTest() {
    world.load();
    world.frames(2);
  }
  GameManager& game() { return *GameManager::Instance; }
};

// Reaches the device behind the audio system, so a test can measure the mix itself and not just
// the stored setting.
AudioDevice& mixer(GameWorld& world) {
  return world.services().find<AudioSystem>()->device();
}

// With no key written, each getter has to supply its own default: zero for the numbers, on for the
// three switches.
TEST_F(SettingsTest, AnEmptyStoreReadsTheDefaults) {
  EXPECT_EQ(world.scene().findComponent<LevelManager1>()->CurrentLevel(), 0);
  EXPECT_EQ(game().totalCash(), 0.0f);
  EXPECT_EQ(game().PowerPlayer(), 0);
  EXPECT_EQ(game().offlineReward(), 0);
  EXPECT_EQ(game().chestPercentage(), 0);
  EXPECT_TRUE(game().music());
  EXPECT_TRUE(game().sound());
  EXPECT_TRUE(game().vibration());
}

// The numbers all differ, so a property that wrote under another's key would be noticed.
TEST_F(SettingsTest, EachPropertyWritesItsOwnKey) {
  game().setTotalCash(12.5f);
  game().setPowerPlayer(3);
  game().setOfflineReward(4);
  game().setChestPercentage(5);
  game().setVibration(false);
  EXPECT_EQ(world.store().getFloat("totalCash", 0), 12.5f);
  EXPECT_EQ(world.store().getInt("PowerPlayer", 0), 3);
  EXPECT_EQ(world.store().getInt("HealthPlayer", 0), 4)
      << "the offline-reward level keeps its old key";
  EXPECT_EQ(world.store().getInt("chestPercentage", 0), 5);
  EXPECT_EQ(world.store().getString("vibration", ""), "Off");
}

// The whole text has to match, including case: a trailing space or an empty value reads as off. A
// missing key is another matter and reads as on.
TEST_F(SettingsTest, SwitchesReadOnOnlyForTheExactText) {
  for (const char* text : {"Off", "on", "ON", "", "On "}) {
    world.store().setString("Sound", text);
    EXPECT_FALSE(game().sound()) << '"' << text << '"';
  }
  world.store().setString("Sound", "On");
  EXPECT_TRUE(game().sound());
}

TEST_F(SettingsTest, TheMusicSwitchMutesAndUnmutesThePlayingMusicAtOnce) {
  AudioManager& audio = *world.scene().findComponent<AudioManager>();
  ASSERT_TRUE(audio.music);
  ASSERT_TRUE(audio.music->isPlaying());
  game().setMusic(false);
  EXPECT_EQ(world.store().getString("Music", ""), "Off");
  EXPECT_FALSE(game().music());
  EXPECT_TRUE(audio.music->isMuted());
  EXPECT_TRUE(audio.music->isPlaying()) << "muted music keeps running";
  game().setMusic(true);
  EXPECT_EQ(world.store().getString("Music", ""), "On");
  EXPECT_FALSE(audio.music->isMuted());
  // The one event is from the music's start at load, so neither switch started it a second time.
  EXPECT_EQ(world.events("sound").size(), 1u) << "unmuting does not restart the music";
}

TEST_F(SettingsTest, SwitchingSoundsOffLeavesAPlayingEffectAlone) {
  game().PlaySound("cat");
  world.frames(1);
  AudioManager& audio = *world.scene().findComponent<AudioManager>();
  game().setSound(false);
  EXPECT_EQ(world.store().getString("Sound", ""), "Off");
  world.frames(5);
  // The switch keeps later effects from starting; one that is already running is not cut off.
  EXPECT_TRUE(audio.source[0]->isPlaying());
}

// The player's own settings sit beside the nine, under keys of their own.
TEST_F(SettingsTest, CaptionsAndVolumesHaveKeysOfTheirOwn) {
  EXPECT_FALSE(game().captions()) << "captions start off";
  EXPECT_EQ(game().musicVolume(), 1.0f);
  EXPECT_EQ(game().effectsVolume(), 1.0f);
  game().setCaptions(true);
  game().setMusicVolume(0.5f);
  game().setEffectsVolume(0.25f);
  EXPECT_EQ(world.store().getString("captions", ""), "On");
  EXPECT_EQ(world.store().getFloat("musicVolume", -1), 0.5f);
  EXPECT_EQ(world.store().getFloat("effectsVolume", -1), 0.25f);
  EXPECT_TRUE(game().captions());
  EXPECT_EQ(world.store().getString("Sound", "absent"), "absent") << "the nine keep their own";
}

// A settings file may have been edited by hand: a volume out of range reads as the nearest end.
TEST_F(SettingsTest, AStoredVolumeReadsInRange) {
  // 7.0 is cut to 1.0 and -2.0 raised to 0.0. NaN fails every ordering comparison, so a plain
  // clamp would let it through; it has to read as 1.0, the default.
  for (const auto& [stored, read] :
       {std::pair{0.3f, 0.3f}, std::pair{7.0f, 1.0f}, std::pair{-2.0f, 0.0f}, std::pair{NAN, 1.0f},
        std::pair{INFINITY, 1.0f}}) {
    world.store().setFloat("musicVolume", stored);
    EXPECT_EQ(game().musicVolume(), read) << stored;
  }
}

// Setting a volume reaches the real mix at once, and each slider moves only its own sounds.
TEST_F(SettingsTest, EachVolumeReachesItsOwnMixAtOnce) {
  AudioDevice& device = mixer(world);
  world.frames(1);
  const float music = device.lastRenderedRms();
  ASSERT_GT(music, 0.01f) << "the music plays";
  game().setEffectsVolume(0.0f);
  EXPECT_EQ(device.busGain(AudioBus::Effects), 0.0f);
  world.frames(2);
  // Loudness is measured from rendered samples, so it is compared within 5 percent and not
  // exactly.
  EXPECT_NEAR(device.lastRenderedRms(), music, 0.05f * music) << "the music is not an effect";
  game().setMusicVolume(0.5f);
  world.frames(2);
  EXPECT_NEAR(device.lastRenderedRms(), 0.5f * music, 0.05f * music);
  game().setEffectsVolume(NAN);
  // This is still the 0.0 set earlier: a NaN leaves the last good value in place.
  EXPECT_EQ(world.store().getFloat("effectsVolume", -1), 0.0f) << "NaN stores nothing";
}

TEST(SettingsPersistence, ValuesSurviveAReloadAndANewRun) {
  TempFolder folder;
  GameSceneRecipe description{{1, 2}, defaultSounds()};
  {
    // The inner scope ends the first run before the second one opens the same folder.
    GameWorld first([&](Scene& s) { buildGameScene(s, description); }, folder.path());
    first.load();
    first.frames(1);
    GameManager::Instance->setTotalCash(110.0f);
    GameManager::Instance->setEffectsVolume(0.3f);
    // Moves on to level index 1, which the second run must find in the store; the frames give the
    // reload time to happen.
    GameManager::Instance->Next();
    first.frames(2);
    EXPECT_EQ(GameManager::Instance->totalCash(), 110.0f) << "a reload keeps the settings";
  }
  GameWorld second([&](Scene& s) { buildGameScene(s, description); }, folder.path());
  second.load();
  EXPECT_EQ(second.store().getFloat("totalCash", 0), 110.0f);
  EXPECT_EQ(second.store().getInt("CurrentLevel", 0), 1);
  // The store can be read right after the load, but the gain is checked once a frame has run.
  second.frames(1);
  EXPECT_EQ(mixer(second).busGain(AudioBus::Effects), 0.3f) << "the new run mixes at it";
}

}  // namespace
}  // namespace pounce::testing

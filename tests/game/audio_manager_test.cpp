/*
 * Loads a one-level game scene with extra sounds, requests effects and music mostly through the
 * static GlobalAudioPlayer calls, and checks the pool of thirty players. Results are read in two
 * ways: slot and playing look at the players themselves, while the world's events and warnings
 * show what was logged. The fixture has already run the first frame when a test begins, so the
 * music has started and its event is the first in the list.
 */
#include "audio/global_audio_player.h"
#include "audio/time_to_live.h"
#include "game_scene.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

#include <set>

namespace pounce::testing {
namespace {

struct AudioManagerTest : ::testing::Test {
  GameSceneRecipe description{{1}, defaultSounds()};
  std::unique_ptr<GameWorld> world;
  AudioManagerTest() {
    description.sounds.push_back(sound("loop", 0.3, true));
    description.sounds.push_back(sound("blip", 0.1));
    description.sounds.push_back(sound("three", 0.1, false, 3));
    Sound empty;
    empty.name = "silent";
    description.sounds.push_back(empty);
    // The recipe is read through this when the scene is built, so the sounds must be complete
    // before load, and description is declared ahead of world to outlive it.
    world = std::make_unique<GameWorld>([this](Scene& s) { buildGameScene(s, description); });
    world->load();
    world->frames(1);
  }
  AudioManager& audio() { return *world->scene().findComponent<AudioManager>(); }
  AudioSource& slot(int i) { return *audio().source[static_cast<std::size_t>(i)]; }
  // Looks into every slot, so it may be called only while all thirty players exist.
  int playing() {
    int n = 0;
    for (auto& s : audio().source) n += s->isPlaying();
    return n;
  }
};

TEST_F(AudioManagerTest, ThePoolHasThirtyNamedPlayersThatDoNotPlayOnWake) {
  ASSERT_EQ(audio().source.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(slot(i).node().name(), "AudioSource " + std::to_string(i));
    EXPECT_EQ(slot(i).node().parent(), &audio().node());
  }
  EXPECT_EQ(playing(), 0);
}

TEST_F(AudioManagerTest, MusicStartsOnTheFirstFrameAndLoops) {
  const auto sounds = world->events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0]["action"], "music");
  EXPECT_EQ(sounds[0]["name"], "Music");
  EXPECT_EQ(sounds[0]["frame"], 1);
  world->seconds(3.0);  // longer than the clip
  EXPECT_TRUE(audio().music->isPlaying());
}

TEST_F(AudioManagerTest, AnUnknownNameWarnsWithTheExactText) {
  GlobalAudioPlayer::Play("x");
  GlobalAudioPlayer::Stop("y");
  audio().PlayMusic("z");
  // The double spaces belong to the expected text. Play and Stop say "Sound" where PlayMusic says
  // "Name".
  EXPECT_EQ(world->warnings(), (std::vector<std::string>{"Sound  x not found", "Sound  y not found",
                                                         "Name  z not found"}));
  // The music was playing since the first frame, so a failed PlayMusic still leaves music without
  // a playing source.
  EXPECT_FALSE(audio().music->isPlaying()) << "the new music player stays silent";
}

TEST_F(AudioManagerTest, WithTheSoundSwitchOffNothingPlaysOrStopsAndNothingWarns) {
  GlobalAudioPlayer::Play("loop");
  world->frames(1);
  GameManager::Instance->setSound(false);
  GlobalAudioPlayer::Play("blip");
  // With the switch off this stop is ignored too, so the loop started earlier goes on.
  GlobalAudioPlayer::Stop("loop");
  GlobalAudioPlayer::Play("missing");
  world->frames(1);
  EXPECT_TRUE(slot(0).isPlaying());
  EXPECT_FALSE(slot(1).isPlaying());
  EXPECT_TRUE(world->warnings().empty());
}

TEST_F(AudioManagerTest, StopTakesTheLowestSlotThatPlayedTheEntryEvenWhenFinished) {
  GlobalAudioPlayer::Play("blip");  // slot 0, finishes soon
  GlobalAudioPlayer::Play("loop");  // slot 1, keeps going
  world->seconds(0.3);
  ASSERT_FALSE(slot(0).isPlaying());
  GlobalAudioPlayer::Play("loop");  // the lowest free slot is 0 again
  world->frames(1);
  // Slots 0 and 1 now both hold "loop", and the search from the lowest slot ends the newer one.
  GlobalAudioPlayer::Stop("loop");
  world->frames(1);
  EXPECT_FALSE(slot(0).isPlaying());
  EXPECT_TRUE(slot(1).isPlaying()) << "one stop ends one player";
}

TEST_F(AudioManagerTest, StopOfAnEntryNoSlotPlayedStopsAndLogsNothing) {
  GlobalAudioPlayer::Play("loop");
  world->frames(1);
  GlobalAudioPlayer::Stop("blip");
  world->frames(1);
  EXPECT_TRUE(slot(0).isPlaying());
  EXPECT_TRUE(world->warnings().empty());
}

TEST_F(AudioManagerTest, TheThirtyFirstEffectCutsOffSlotZero) {
  for (int i = 0; i < 30; ++i) GlobalAudioPlayer::Play("loop");
  world->frames(1);
  EXPECT_EQ(playing(), 30);
  GlobalAudioPlayer::Play("blip");
  // All slots are busy with loops, so none is free and the request falls back to slot 0. The clip
  // is replaced at once, without a frame in between.
  EXPECT_EQ(audio().index, 0);
  EXPECT_EQ(slot(0).clip()->name(), "blip");
}

TEST_F(AudioManagerTest, APoolSlotWhosePlayerIsGoneIsPassedOver) {
  slot(0).node().destroy();
  slot(2).node().destroy();
  world->frames(1);
  // With slots 0 and 2 gone, the two plays land in 1 and 3, and the stop finds the lower of them.
  GlobalAudioPlayer::Play("loop");
  GlobalAudioPlayer::Play("loop");
  GlobalAudioPlayer::Stop("loop");
  world->frames(1);
  const auto sounds = world->events("sound");
  ASSERT_EQ(sounds.size(), 4u);  // the music, two plays, one stop
  EXPECT_EQ(sounds[1]["slot"], 1);
  EXPECT_EQ(sounds[2]["slot"], 3);
  EXPECT_EQ(sounds[3]["action"], "stop");
  EXPECT_EQ(sounds[3]["slot"], 1);

  for (auto& player : audio().source) {
    // Slots 0 and 2 are already empty references, hence the test.
    if (player) player->node().destroy();
  }
  world->frames(1);
  GlobalAudioPlayer::Play("blip");
  GlobalAudioPlayer::Stop("blip");
  // Two calls but one warning: Play reports the empty pool and Stop stays silent.
  ASSERT_EQ(world->warnings().size(), 1u);
  EXPECT_EQ(world->warnings()[0],
            "audio: [/AudioManager] every player of the effect pool is gone; \"blip\" does not "
            "play");
}

TEST_F(AudioManagerTest, EachRequestPicksOneOfTheEntrysClips) {
  std::set<int> picked;
  // If the picks are even, the chance that 40 of them miss one of the three clips is about 3 *
  // (2/3)^40, less than one in a million.
  for (int i = 0; i < 40; ++i) {
    GlobalAudioPlayer::Play("three");
    picked.insert(audio().rand);
    world->frames(10);
  }
  EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
}

TEST_F(AudioManagerTest, AnEntryWithoutClipsWarnsOnceAndPlaysNothing) {
  GlobalAudioPlayer::Play("silent");
  world->frames(1);
  EXPECT_EQ(playing(), 0);
  ASSERT_EQ(world->warnings().size(), 1u);
  EXPECT_NE(world->warnings()[0].find("silent"), std::string::npos);
}

TEST_F(AudioManagerTest, APositionalSoundRemovesItsNodeAfterItsLength) {
  Node& at = world->scene().createNode("Spot");
  at.setPosition({3, 0, 0});
  GlobalAudioPlayer::PlaySoundAtPosition("blip", at);
  ASSERT_EQ(at.childCount(), 1u);
  Node& holder = *at.child(0);
  EXPECT_EQ(holder.name(), "blip");
  EXPECT_FLOAT_EQ(holder.getComponent<TimeToLive>()->LifeTime, 0.1f);
  // The node is destroyed during the wait, so afterwards only this reference may be asked, never
  // holder.
  Ref<Node> ref(&holder);
  world->seconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(AudioManagerTest, AFrontWithNoLiveManagerIgnoresCalls) {
  audio().node().destroy();
  world->frames(1);
  // The static reference empties with the manager's node, and the calls below then return without
  // a warning.
  EXPECT_FALSE(GlobalAudioPlayer::audioPlayer);
  GlobalAudioPlayer::Play("blip");
  GlobalAudioPlayer::PlayMusic("Music");
  EXPECT_TRUE(world->warnings().empty());
}

}  // namespace
}  // namespace pounce::testing

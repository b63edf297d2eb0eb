// What the game keeps beyond one scene (its single instances, the replay's request) lives in
// the run's services: two runs in one process never see each other's, and a sequence of the
// interface goes with the interface.
#include "audio/global_audio_player.h"
#include "engine/ui/toggle.h"
#include "game_scene.h"
#include "support/game_world.h"
#include "ui/pause_menu.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// Notes, in each update, which game manager and sound front its run shows it.
struct InstanceProbe : Component {
  POUNCE_COMPONENT(InstanceProbe)
  GameManager* seenGame = nullptr;
  AudioManager* seenAudio = nullptr;
  static void reflect(Reflector<InstanceProbe>& /*r*/) {}
  void update() override {
    seenGame = GameManager::Instance.get();
    seenAudio = GlobalAudioPlayer::audioPlayer.get();
  }
};

std::unique_ptr<GameWorld> probedWorld() {
  auto world = std::make_unique<GameWorld>([](Scene& s) {
    buildGameScene(s, GameSceneRecipe{{1}, defaultSounds()});
    s.createNode("Probe").addComponent<InstanceProbe>();
  });
  world->load();
  world->frames(1);
  return world;
}

TEST(RunState, EachRunSeesItsOwnSingleInstances) {
  auto first = probedWorld();
  auto second = probedWorld();  // woke last: a process-wide instance would now be its
  first->frames(1);
  second->frames(1);
  for (GameWorld* world : {first.get(), second.get()}) {
    const auto& probe = *world->scene().findComponent<InstanceProbe>();
    EXPECT_EQ(probe.seenGame, world->scene().findComponent<GameManager>());
    EXPECT_EQ(probe.seenAudio, world->scene().findComponent<AudioManager>());
  }
  second.reset();
  EXPECT_FALSE(GameManager::Instance) << "a run that is gone leaves no instance behind";
}

TEST(RunState, AReplayAskedForInOneRunDoesNotStartTheNextRunsLevel) {
  auto withMenu = [](Scene& s) {
    buildGameScene(s, GameSceneRecipe{{1}, defaultSounds()});
    Node& ui = *s.find("/UI");
    auto& menu = ui.addComponent<PauseMenu>();
    menu.playButton.reset(&s.createNode("Play", &ui).addComponent<Toggle>());
    menu.playButton->setIsOnWithoutNotify(false);
  };
  auto first = std::make_unique<GameWorld>(withMenu);
  first->load();
  first->frames(1);
  first->scene().findComponent<PauseMenu>()->Replay();
  first.reset();  // ends before its reload
  GameWorld second(withMenu);
  second.load();
  second.frames(1);
  EXPECT_FALSE(second.scene().findComponent<PauseMenu>()->playButton->isOn);

  // Within one run the request does carry over the reload.
  second.scene().findComponent<PauseMenu>()->Replay();
  second.frames(2);
  EXPECT_TRUE(second.scene().findComponent<PauseMenu>()->playButton->isOn);
}

TEST(RunState, TheInterfacesSequencesEndWithTheInterface) {
  GameWorld world([](Scene& s) { buildGameScene(s, GameSceneRecipe{{1}, defaultSounds()}); });
  world.load();
  world.frames(1);
  GameManager& game = *GameManager::Instance;
  game.GameComplete();
  EXPECT_EQ(world.scene().routines().count(), 1u);
  world.scene().find("/UI")->destroy();
  world.frames(1);
  EXPECT_EQ(world.scene().routines().count(), 0u) << "no sequence outlives its interface";
  world.seconds(1.5);  // past its delay: nothing resumes into the freed interface
  std::size_t panelSounds = 0;
  for (const auto& e : world.events("sound")) {
    panelSounds += e["name"] == "GameComplete" || e["name"] == "GameOver";
  }
  EXPECT_EQ(panelSounds, 0u);
}

}  // namespace
}  // namespace pounce::testing

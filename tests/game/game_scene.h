// Builds the game's core nodes in code: a GameManager, a LevelManager1 with its levels, an
// AudioManager with a catalogue of generated clips, and a UiManager with its panels.
#pragma once

#include "audio/audio_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/level_manager1.h"
#include "ui/ui_manager.h"

#include <cmath>
#include <string>
#include <vector>

namespace pounce::testing {

/// A mono tone of `seconds` at 48 kHz, loud enough to show up in the loopback mix.
inline std::shared_ptr<AudioClip> toneClip(const std::string& name, double seconds,
                                           float hz = 440.0f) {
  const int rate = 48000;
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
  }
  return AudioClip::fromSamples(name, 1, rate, std::move(samples));
}

struct GameSceneRecipe {
  std::vector<int> levelNums{1, 2, 3, 4, 5};
  std::vector<Sound> sounds;
};

inline Sound sound(const std::string& name, double seconds, bool loop = false, int clips = 1) {
  Sound s;
  s.name = name;
  s.loop = loop;
  for (int i = 0; i < clips; ++i)
    s.clip.push_back(toneClip(name + std::to_string(i), seconds, 300.0f + 100.0f * i));
  return s;
}

/// The default catalogue: the music, "cat" looping, and a few short effects.
inline std::vector<Sound> defaultSounds() {
  return {sound("Music", 2.0, true), sound("cat", 1.0, true), sound("meow", 0.5),
          sound("GameComplete", 0.5), sound("GameOver", 0.5)};
}

inline void buildGameScene(Scene& scene, const GameSceneRecipe& description) {
  Node& levelsRoot = scene.createNode("Levels");
  auto& manager = scene.createNode("LevelManager").addComponent<LevelManager1>();
  for (std::size_t i = 0; i < description.levelNums.size(); ++i) {
    Node& root = scene.createNode("Level" + std::to_string(i + 1), &levelsRoot);
    root.setActive(false);
    auto& level = root.addComponent<Level>();
    level.levelNum = description.levelNums[i];
    level.levelAim = "Aim " + std::to_string(i + 1);
    manager.levels.emplace_back(&level);
  }
  Node& ui = scene.createNode("UI");
  auto& uiManager = ui.addComponent<UiManager>();
  Node& gamePlay = scene.createNode("GamePlay", &ui);
  uiManager.gamePlay.panel.reset(&gamePlay);
  uiManager.gamePlay.levelText.reset(
      &scene.createNode("LevelText", &gamePlay).addComponent<Text>());
  uiManager.gamePlay.textCash.reset(&scene.createNode("Cash", &gamePlay).addComponent<Text>());
  uiManager.levelComplete.panel.reset(&scene.createNode("LevelComplete", &ui));
  uiManager.levelFailed.panel.reset(&scene.createNode("LevelFailed", &ui));
  uiManager.levelComplete.panel->setActive(false);
  uiManager.levelFailed.panel->setActive(false);
  scene.createNode("AudioManager").addComponent<AudioManager>().sounds = description.sounds;
  auto& game = scene.createNode("GameManager").addComponent<GameManager>();
  game.levelManager.reset(&manager);
  game.uiManager.reset(&uiManager);
}

}  // namespace pounce::testing

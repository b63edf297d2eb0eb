// GameManager: the single instance that starts the music, marks a level's start and end,
// ends it in a win or a loss, reports both to analytics, and reloads the scene to replay or
// go on. It also carries the stored-setting properties of the game.
//
// Two circles between folders close here, as the game is wired: the manager starts UiManager's
// win and loss sequences while the interface reads the manager's settings (game/ <-> ui/), and it
// plays sounds through GlobalAudioPlayer while AudioManager reads its sound and music switches
// (game/ <-> audio/). The CMake files draw the arrows from ui/ and audio/ to game/.
#pragma once

#include "engine/core/reflect.h"
#include "engine/core/run_ref.h"

#include <string>
#include <string_view>

class LevelManager1;
class UiManager;

class GameManager : public pounce::Component {
  POUNCE_COMPONENT(GameManager)
 public:
  /// The game manager of the running scene, kept in the run's services; empty once its scene
  /// is gone.
  static constexpr pounce::RunRef<GameManager> Instance{};

  pounce::Ref<LevelManager1> levelManager;
  pounce::Ref<UiManager> uiManager;
  bool gameLost = false;
  int totalTarget = 0;
  int achiveTarget = 0;
  int totalEnemyCount = 0;
  int killedCount = 0;
  bool gameStart = false;
  bool gameEnd = false;

  void GameStart();
  void GameComplete();
  void GameFailed();
  void EnemyKilled();
  void PlaySound(const std::string& name);
  void StopSound(const std::string& name);
  void Replay();
  void Next();
  void MotionRestart(const std::string& value);

  // Stored settings, read and written on every access.
  [[nodiscard]] float totalCash() const;
  void setTotalCash(float value);
  [[nodiscard]] int PowerPlayer() const;
  void setPowerPlayer(int value);
  [[nodiscard]] int offlineReward() const;  ///< saved as "HealthPlayer"
  void setOfflineReward(int value);
  [[nodiscard]] int chestPercentage() const;
  void setChestPercentage(int value);
  [[nodiscard]] bool music() const;
  void setMusic(bool on);  ///< also mutes or unmutes the playing music at once
  [[nodiscard]] bool sound() const;
  void setSound(bool on);
  [[nodiscard]] bool vibration() const;
  void setVibration(bool on);

  // The player's own settings, saved beside the game's nine keys.
  [[nodiscard]] bool captions() const;  ///< "captions", off by default
  void setCaptions(bool on);
  /// "musicVolume" and "effectsVolume", 0 to 1 (default 1): a stored value out of range reads as
  /// the nearest end, one that is not a number as 1. Setting one applies it to the mix at once.
  [[nodiscard]] float musicVolume() const;
  void setMusicVolume(float volume);
  [[nodiscard]] float effectsVolume() const;
  void setEffectsVolume(float volume);

  void awake() override;
  void start() override;

  static void reflect(pounce::Reflector<GameManager>& r);

 private:
  [[nodiscard]] std::string levelNumberText() const;
  /// True (and logged) when the level has already ended, so `attempt` must not end it again.
  [[nodiscard]] bool alreadyEnded(std::string_view attempt) const;
};

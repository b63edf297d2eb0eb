/*
 * Takes a level from its start to one end and exposes that, with the stored settings, to scene
 * files and calls by name. awake() publishes the instance other components look up, GameStart()
 * raises gameStart, and EnemyKilled() counts up to GameComplete(), with GameFailed() as the other
 * way out. Both ends pass through alreadyEnded(), so only the first to arrive starts its UiManager
 * routine. Nothing here clears the flags or the kill count; Replay() and Next() load scene 0
 * instead. Settings are not cached in the component: their accessors go to the store.
 */
#include "game/game_manager.h"

#include "audio/global_audio_player.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/platform/analytics.h"
#include "engine/platform/haptics.h"
#include "engine/tween/tween_animation.h"
#include "game/level_manager1.h"
#include "game/stored_settings.h"
#include "ui/ui_manager.h"

#include <algorithm>
#include <cmath>

namespace {
const pounce::ComponentRegistration<GameManager> gameManagerRegistration;
}  // namespace

void GameManager::reflect(pounce::Reflector<GameManager>& r) {
  // Settings are bound through their setters, so a write by name has the same effects as a direct
  // call: a volume is clamped and applied, and "music" reaches MusicOnOff().
  r.field("levelManager", &GameManager::levelManager)
      .field("uiManager", &GameManager::uiManager)
      .field("totalTarget", &GameManager::totalTarget)
      .field("totalEnemyCount", &GameManager::totalEnemyCount)
      .method("GameStart", &GameManager::GameStart)
      .method("GameComplete", &GameManager::GameComplete)
      .method("GameFailed", &GameManager::GameFailed)
      .method("EnemyKilled", &GameManager::EnemyKilled)
      .method("PlaySound", &GameManager::PlaySound)
      .method("StopSound", &GameManager::StopSound)
      .method("Replay", &GameManager::Replay)
      .method("Next", &GameManager::Next)
      .method("MotionRestart", &GameManager::MotionRestart)
      .property("music", &GameManager::setMusic)
      .property("sound", &GameManager::setSound)
      .property("vibration", &GameManager::setVibration)
      .property("chestPercentage", &GameManager::setChestPercentage)
      .property("captions", &GameManager::setCaptions)
      .property("musicVolume", &GameManager::setMusicVolume)
      .property("effectsVolume", &GameManager::setEffectsVolume);
}

namespace {
// The result can be null, so callers test it before use.
pounce::Haptics* haptics(const pounce::Component& c) {
  return c.services().find<pounce::Haptics>();
}
pounce::AnalyticsSink* analytics(const pounce::Component& c) {
  return c.services().find<pounce::AnalyticsSink>();
}
float readVolume(const pounce::Component& c, std::string_view key) {
  const float v = stored::getFloat(c, key, 1.0f);
  // Comparisons with NaN are false, so clamp would let it through; it has to be caught first.
  return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}
void writeVolume(const pounce::Component& c, std::string_view key, float volume) {
  // A NaN leaves both the stored volume and the mix as they were.
  if (std::isnan(volume)) return;
  stored::setFloat(c, key, std::clamp(volume, 0.0f, 1.0f));
  // ApplyVolumes() is handed no value, so the new volume must already be in the store.
  GlobalAudioPlayer::ApplyVolumes();
}
void emitResult(const pounce::Component& c, const char* result) {
  c.services().events.emit({{"type", "level"}, {"result", result}});
}
}  // namespace

void GameManager::awake() {
  Instance.reset(this);
  if (auto* h = haptics(*this)) h->initialise();
  if (levelManager && uiManager && uiManager->gamePlay.levelText) {
    // Null when the level list is empty; the label then keeps its text.
    if (Level* level = levelManager->GetCurrentLevel()) {
      uiManager->gamePlay.levelText->setText(level->levelAim);
    }
  }
}

void GameManager::start() {
  GlobalAudioPlayer::PlayMusic("Music");
}

std::string GameManager::levelNumberText() const {
  const int index = levelManager ? levelManager->CurrentLevel() : 0;
  // Counts from the stored index, not the wrapped one: with 5 levels and a stored 7 this gives
  // "8", while the level at index 2 plays. Widening first keeps the + 1 from overflowing at the
  // largest int.
  return std::to_string(static_cast<long long>(index) + 1);
}

void GameManager::GameStart() {
  gameStart = true;
  Level* level = levelManager ? levelManager->GetCurrentLevel() : nullptr;
  // The test is on the record's own number, not its place in the list. Without a level record the
  // sound is stopped too.
  if (!level || level->levelNum != 5) StopSound("cat");
  if (auto* a = analytics(*this)) a->gameStart(levelNumberText());
}

// Only tests and logs; on false the caller must set gameEnd itself.
bool GameManager::alreadyEnded(std::string_view attempt) const {
  if (!gameEnd) return false;
  // The first end of a level stands: a later one would start the other panel on top of it.
  pounce::log::info("game: [" + node().path() + "] " + std::string(attempt) +
                    " after the level was " + (gameLost ? "lost" : "won") + "; ignored");
  return true;
}

void GameManager::GameComplete() {
  if (alreadyEnded("GameComplete")) return;
  // Set before the event and the routine go out, so an end triggered from either is already turned
  // away.
  gameEnd = true;
  if (auto* a = analytics(*this)) a->gameFinish(true, 100.0, levelNumberText());
  emitResult(*this, "won");
  // The interface runs its own sequence, so that it ends with the interface.
  if (uiManager) uiManager->startRoutine(uiManager->GameComplete(1.0f));
}

void GameManager::GameFailed() {
  if (alreadyEnded("GameFailed")) return;
  gameLost = true;
  gameEnd = true;
  emitResult(*this, "lost");
  if (uiManager) uiManager->startRoutine(uiManager->GameOver(2.0f));
}

void GameManager::EnemyKilled() {
  killedCount += 1;
  auto* h = haptics(*this);
  if (h) h->vibrate(250);
  // With totalEnemyCount 3, the third kill vibrates twice and wins. A fourth passes this test
  // again, but alreadyEnded() stops it from ending the level twice. After a loss kills still
  // count, yet cannot win.
  if (killedCount >= totalEnemyCount && !gameLost) {
    if (h) h->vibrate(250);
    GameComplete();
  }
}

void GameManager::PlaySound(const std::string& name) {
  GlobalAudioPlayer::Play(name);
}
void GameManager::StopSound(const std::string& name) {
  GlobalAudioPlayer::Stop(name);
}

void GameManager::Replay() {
  services().scenes.load(0);
}

void GameManager::Next() {
  // The new index is stored before the reload, because the fresh scene's LevelManager1 chooses its
  // level from the store. NextLevel() wraps, so after index 4 of 5 levels comes 0.
  if (LevelManager1* lm = Instance ? Instance->levelManager.get() : nullptr) lm->NextLevel();
  services().scenes.load(0);
}

void GameManager::MotionRestart(const std::string& value) {
  pounce::restartTweensById(scene(), value);
}

float GameManager::totalCash() const {
  return stored::getFloat(*this, "totalCash", 0.0f);
}
void GameManager::setTotalCash(float value) {
  stored::setFloat(*this, "totalCash", value);
}
int GameManager::PowerPlayer() const {
  return stored::getInt(*this, "PowerPlayer", 0);
}
void GameManager::setPowerPlayer(int value) {
  stored::setInt(*this, "PowerPlayer", value);
}
int GameManager::offlineReward() const {
  // Getter and setter must share this key; changing it would make amounts already saved read as 0.
  return stored::getInt(*this, "HealthPlayer", 0);
}
void GameManager::setOfflineReward(int value) {
  stored::setInt(*this, "HealthPlayer", value);
}
int GameManager::chestPercentage() const {
  return stored::getInt(*this, "chestPercentage", 0);
}
void GameManager::setChestPercentage(int value) {
  stored::setInt(*this, "chestPercentage", value);
}
bool GameManager::music() const {
  return stored::getSwitch(*this, "Music");
}
void GameManager::setMusic(bool on) {
  stored::setSwitch(*this, "Music", on);
  // The switch is stored first, since MusicOnOff() receives no argument.
  GlobalAudioPlayer::MusicOnOff();
}
bool GameManager::sound() const {
  return stored::getSwitch(*this, "Sound");
}
void GameManager::setSound(bool on) {
  stored::setSwitch(*this, "Sound", on);
}
bool GameManager::vibration() const {
  return stored::getSwitch(*this, "vibration");
}
void GameManager::setVibration(bool on) {
  stored::setSwitch(*this, "vibration", on);
}
bool GameManager::captions() const {
  // The default is passed here because getSwitch() otherwise treats an absent key as on.
  return stored::getSwitch(*this, "captions", false);
}
void GameManager::setCaptions(bool on) {
  stored::setSwitch(*this, "captions", on);
}
float GameManager::musicVolume() const {
  return readVolume(*this, "musicVolume");
}
void GameManager::setMusicVolume(float volume) {
  writeVolume(*this, "musicVolume", volume);
}
float GameManager::effectsVolume() const {
  return readVolume(*this, "effectsVolume");
}
void GameManager::setEffectsVolume(float volume) {
  writeVolume(*this, "effectsVolume", volume);
}

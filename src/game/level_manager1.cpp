#include "game/level_manager1.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "game/stored_settings.h"

namespace {
const pounce::ComponentRegistration<LevelManager1> levelManager1Registration;
}  // namespace

int LevelManager1::CurrentLevel() const {
  return stored::getInt(*this, "CurrentLevel", 0);
}

void LevelManager1::setCurrentLevel(int index) {
  stored::setInt(*this, "CurrentLevel", index);
}

int LevelManager1::Mod(int a, int n) {
  return ((a % n) + n) % n;
}

namespace {
// The stored index is whatever was written; stepping past the int range wraps instead of
// overflowing.
int wrappingAdd(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}
}  // namespace

int LevelManager1::playedIndex() const {
  // An index left past the end (or a list grown shorter) shows the level it wraps to; the
  // stored value stays as written.
  return levels.empty() ? 0 : Mod(CurrentLevel(), static_cast<int>(levels.size()));
}

Level* LevelManager1::GetCurrentLevel() const {
  if (levels.empty()) return nullptr;
  return levels[static_cast<std::size_t>(playedIndex())].get();
}

void LevelManager1::awake() {
  // Every level starts with a fresh load of the scene: tell the event stream which one.
  services().events.emit({{"type", "scene"}, {"action", "loaded"}, {"level", CurrentLevel()}});
}

void LevelManager1::start() {
  if (Level* level = GetCurrentLevel()) level->node().setActive(true);
}

void LevelManager1::step(int delta) {
  if (levels.empty()) return;
  if (Level* level = GetCurrentLevel()) level->node().setActive(false);
  setCurrentLevel(wrappingAdd(CurrentLevel(), delta));
  setCurrentLevel(Mod(CurrentLevel(), static_cast<int>(levels.size())));
}

void LevelManager1::NextLevel() {
  step(+1);
}
void LevelManager1::PrevLevel() {
  step(-1);
}
void LevelManager1::IncreaseCurrentLevelIndex() {
  setCurrentLevel(wrappingAdd(CurrentLevel(), 1));
}

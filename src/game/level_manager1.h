// LevelManager1: the levels in play order and the stored index of the level to play.
#pragma once

#include "engine/core/reflect.h"
#include "game/level.h"

#include <vector>

class LevelManager1 : public pounce::Component {
  POUNCE_COMPONENT(LevelManager1)
 public:
  std::vector<pounce::Ref<Level>> levels;  ///< all levels in play order

  /// Saved key "CurrentLevel": zero-based index of the level to play, 0 when absent.
  [[nodiscard]] int CurrentLevel() const;
  void setCurrentLevel(int index);

  /// The current level's record. A stored index outside the list wraps into it.
  [[nodiscard]] Level* GetCurrentLevel() const;
  void NextLevel();
  void PrevLevel();
  void IncreaseCurrentLevelIndex();
  /// The stored index wrapped into the list: the level that plays; 0 without levels.
  [[nodiscard]] int playedIndex() const;
  /// The non-negative remainder: Mod(-1, 5) = 4, Mod(5, 5) = 0.
  [[nodiscard]] static int Mod(int a, int n);

  void awake() override;
  void start() override;

  static void reflect(pounce::Reflector<LevelManager1>& r) {
    r.field("levels", &LevelManager1::levels)
        .method("NextLevel", &LevelManager1::NextLevel)
        .method("PrevLevel", &LevelManager1::PrevLevel)
        .method("IncreaseCurrentLevelIndex", &LevelManager1::IncreaseCurrentLevelIndex);
  }

 private:
  void step(int delta);
};

// PauseMenu: Escape (or a gamepad's Start, or the in-play pause button) pauses a level in play
// and shows the pause panel; on the menu it asks whether to quit. While paused, game time,
// sound and routines wait (Time::paused); this component still hears the key.
#pragma once

#include "engine/core/reflect.h"
#include "engine/ui/toggle.h"

class PauseMenu : public pounce::Component {
  POUNCE_COMPONENT(PauseMenu)
 public:
  pounce::Ref<pounce::Node> pausePanel;
  pounce::Ref<pounce::Node> quitPanel;     ///< the menu's "quit the game?" question
  pounce::Ref<pounce::Toggle> playButton;  ///< the menu's play switch, flipped after Replay

  void start() override;
  void update() override;
  [[nodiscard]] bool updatesWhilePaused() const noexcept override { return true; }

  void Pause();
  void Resume();
  void Replay();  ///< the level again from its start, straight into play
  void BackToMenu();
  void AskQuit();
  void StayInGame();
  void Quit();

  static void reflect(pounce::Reflector<PauseMenu>& r);

 private:
  [[nodiscard]] bool paused() const;
  void setPaused(bool on);

  // A replay reloads the scene; the next scene's menu starts the level at once. The flag is
  // kept in the run's services, which outlive the reload.
  struct ReplayOnLoad {
    bool asked = false;
  };
};

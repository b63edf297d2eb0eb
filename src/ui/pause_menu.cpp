/*
 * Moves between playing, paused and the quit question, by key or by calls to the public methods.
 * The pause itself is kept in the shared services' time rather than in a member, so it outlasts a
 * scene reload. Replay and BackToMenu therefore resume first and reload afterwards.
 */
#include "ui/pause_menu.h"

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "game/game_manager.h"

#include <utility>

namespace {
const pounce::ComponentRegistration<PauseMenu> pauseMenuRegistration;
}  // namespace

void PauseMenu::reflect(pounce::Reflector<PauseMenu>& r) {
  r.field("pausePanel", &PauseMenu::pausePanel)
      .field("quitPanel", &PauseMenu::quitPanel)
      .field("playButton", &PauseMenu::playButton)
      .method("Pause", &PauseMenu::Pause)
      .method("Resume", &PauseMenu::Resume)
      .method("Replay", &PauseMenu::Replay)
      .method("BackToMenu", &PauseMenu::BackToMenu)
      .method("AskQuit", &PauseMenu::AskQuit)
      .method("StayInGame", &PauseMenu::StayInGame)
      .method("Quit", &PauseMenu::Quit);
}

namespace {
bool inPlay() {
  const GameManager* game = GameManager::Instance.get();
  return game && game->gameStart && !game->gameEnd;
}
// When gameStart and gameEnd are both set, neither this nor inPlay holds, so on an ended level the
// key neither pauses nor asks to quit.
bool onMenu() {
  const GameManager* game = GameManager::Instance.get();
  return game && !game->gameStart;
}
}  // namespace

void PauseMenu::start() {
  // Reading the flag also clears it, so one Replay starts one level and a later return to the menu
  // stays there.
  if (!std::exchange(services().state<ReplayOnLoad>().asked, false)) return;
  if (playButton) playButton->setIsOn(true);
}

void PauseMenu::update() {
  const pounce::Input& input = services().input;
  if (!input.keyPressed(pounce::kPauseAction)) return;
  // Tested first because the question is open on the menu, where the last branch would ask again
  // instead of closing it.
  if (quitPanel && quitPanel->activeSelf()) {
    StayInGame();
  } else if (paused()) {
    Resume();
  } else if (inPlay()) {
    Pause();
  } else if (onMenu()) {
    AskQuit();
  }
}

bool PauseMenu::paused() const {
  return services().time.paused;
}

void PauseMenu::setPaused(bool on) {
  services().time.paused = on;
  if (pausePanel) pausePanel->setActive(on);
  services().events.emit({{"type", "pause"}, {"paused", on}});
}

void PauseMenu::Pause() {
  // The guards here and in Resume keep repeated calls from sending a second pause event.
  if (!paused() && inPlay()) setPaused(true);
}

void PauseMenu::Resume() {
  if (paused()) setPaused(false);
}

void PauseMenu::Replay() {
  Resume();
  if (GameManager* game = GameManager::Instance.get()) {
    // Set before the reload, so that the next scene's start finds it. BackToMenu makes the same
    // reload without it and so stops at the menu.
    services().state<ReplayOnLoad>().asked = true;
    game->Replay();
  }
}

void PauseMenu::BackToMenu() {
  Resume();
  if (GameManager* game = GameManager::Instance.get()) game->Replay();
}

void PauseMenu::AskQuit() {
  if (quitPanel) quitPanel->setActive(true);
}

void PauseMenu::StayInGame() {
  if (quitPanel) quitPanel->setActive(false);
}

void PauseMenu::Quit() {
  services().quit.request();
}

/*
 * Copies the stored switch chosen by `setting` from the game manager to the toggle on the same
 * node, once at start. If either is missing, the toggle stays as it was.
 */
#include "ui/setting_switch.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/toggle.h"
#include "game/game_manager.h"

namespace {
const pounce::ComponentRegistration<SettingSwitch> settingSwitchRegistration;
}  // namespace

void SettingSwitch::start() {
  auto* toggle = getComponent<pounce::Toggle>();
  GameManager* game = GameManager::Instance.get();
  if (!toggle || !game) return;
  // Each case sets the toggle without notification, so showing a value does not run the calls that
  // store it.
  switch (setting) {
    case StoredSwitch::Music:
      toggle->setIsOnWithoutNotify(game->music());
      break;
    case StoredSwitch::Sound:
      toggle->setIsOnWithoutNotify(game->sound());
      break;
    case StoredSwitch::Vibration:
      toggle->setIsOnWithoutNotify(game->vibration());
      break;
    case StoredSwitch::Captions:
      toggle->setIsOnWithoutNotify(game->captions());
      break;
  }
}

/*
 * Adds the component types for level flow, audio and interface to the registry passed in; the adds
 * can be chained because each call returns something on which add can be called again.
 */
#include "game/game_components.h"

#include "audio/audio_manager.h"
#include "audio/time_to_live.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/level_manager1.h"
#include "ui/cash_collection_controll.h"
#include "ui/cash_move.h"
#include "ui/offline_reward.h"
#include "ui/safe_area.h"
#include "ui/shop_menu.h"
#include "ui/ui_manager.h"

void registerGameComponents(pounce::ComponentRegistry& registry) {
  registry.add<GameManager>().add<Level>().add<LevelManager1>();
  registry.add<AudioManager>().add<TimeToLive>();
  registry.add<UiManager>().add<SafeArea>().add<CashCollectionControll>().add<CashMove>();
  registry.add<ShopMenu>().add<OfflineReward>();
}

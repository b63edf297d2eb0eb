/*
 * Each activation restarts the flight from startingPosition, so switching the node off and on
 * again reuses it. onEnable starts a move and a shrink side by side, and the end of the move calls
 * AnimateCoins, which pulses the counter and hides the item.
 */
#include "ui/cash_move.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/tween/tween_system.h"
#include "game/game_manager.h"
#include "ui/ui_manager.h"

namespace {
const pounce::ComponentRegistration<CashMove> cashMoveRegistration;
}  // namespace

void CashMove::onEnable() {
  auto* tweens = services().find<pounce::TweenSystem>();
  GameManager* game = GameManager::Instance.get();
  if (!tweens || !game || !game->uiManager || !game->uiManager->gamePlay.cashTargetPositon) return;
  node().setPosition(startingPosition);
  const glm::vec3 target = game->uiManager->gamePlay.cashTargetPositon->position();
  // The random part puts each flight between 0.35 and 0.55 seconds, so items launched together do
  // not all land at once.
  const double seconds = 0.15 + services().random.rangeInclusive(0.2f, 0.4f);
  pounce::Ref<CashMove> self(this);
  tweens->move(node(), target, seconds)->setEase(pounce::Ease::InSine).onComplete([self] {
    if (self) self->AnimateCoins();
  });
  node().setLocalScale(glm::vec3(1.3f));
  tweens->scale(node(), glm::vec3(1.1f), 0.2);
}

void CashMove::AnimateCoins() {
  auto* tweens = services().find<pounce::TweenSystem>();
  GameManager* game = GameManager::Instance.get();
  if (tweens && game && game->uiManager && game->uiManager->gamePlay.cashTargetPositon) {
    pounce::Node& target = *game->uiManager->gamePlay.cashTargetPositon;
    target.setLocalScale(glm::vec3(1.25f));
    tweens->scale(target, glm::vec3(1.0f), 0.5);
  }
  // Outside the test above, so the item is hidden even when there is no counter left to pulse.
  node().setActive(false);
}

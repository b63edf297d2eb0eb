/*
 * Keeps the cash, progress and kill labels in step with the GameManager, which holds the totals,
 * and switches the panels when a level ends. Each counted target raises the level bar, and a ratio
 * of 1 starts the GameComplete routine, which waits, swaps the panels and shows the reward. Cash
 * changes go to the GameManager first and the counter is then rewritten from it, so the label has
 * no total of its own. Scene references are tested before use, so an unset one drops its own
 * effect and the rest still runs.
 */
#include "ui/ui_manager.h"

#include "audio/global_audio_player.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_animation.h"
#include "game/game_manager.h"
#include "game/level_manager1.h"
#include "ui/cash_collection_controll.h"
#include "ui/cash_move.h"
#include "ui/number_text.h"

#include <fmt/format.h>

namespace {
const pounce::ComponentRegistration<UiManager> uiManagerRegistration;
}  // namespace

void GamePlay::reflect(pounce::Reflector<GamePlay>& r) {
  r.field("panel", &GamePlay::panel)
      .field("cashParent", &GamePlay::cashParent)
      .field("confetti", &GamePlay::confetti)
      .field("cashTargetPositon", &GamePlay::cashTargetPositon)
      .field("textCurrentLevel", &GamePlay::textCurrentLevel)
      .field("textNextLevel", &GamePlay::textNextLevel)
      .field("textCash", &GamePlay::textCash)
      .field("levelBar", &GamePlay::levelBar)
      .field("killCountText", &GamePlay::killCountText)
      .field("abilityButton", &GamePlay::abilityButton)
      .field("tapTojumpText", &GamePlay::tapTojumpText)
      .field("levelText", &GamePlay::levelText)
      .field("countText", &GamePlay::countText);
}

void LevelComplete::reflect(pounce::Reflector<LevelComplete>& r) {
  r.field("panel", &LevelComplete::panel)
      .field("CashCollectionControll", &LevelComplete::CashCollectionControll)
      .field("textCash", &LevelComplete::textCash);
}

void UiManager::reflect(pounce::Reflector<UiManager>& r) {
  r.field("menu", &UiManager::menu)
      .field("gamePlay", &UiManager::gamePlay)
      .field("levelComplete", &UiManager::levelComplete)
      .field("levelFailed", &UiManager::levelFailed)
      .field("joystick", &UiManager::joystick)
      .method("TargetCounter", &UiManager::TargetCounter)
      .method("AddCashUpdate", &UiManager::AddCashUpdate)
      .method("KillCountUpdtae", &UiManager::KillCountUpdtae)
      .method("ActivateAbilityUi", &UiManager::ActivateAbilityUi)
      .method("DisabileKillCountText", &UiManager::DisabileKillCountText);
}

namespace {
GameManager* game() {
  return GameManager::Instance.get();
}
void show(const pounce::Ref<pounce::Node>& n, bool on) {
  if (n) n->setActive(on);
}
}  // namespace

void UiManager::writeCashCounter() {
  if (gamePlay.textCash && game())
    gamePlay.textCash->setText(number_text::wholePart(game()->totalCash()));
}

void UiManager::Initilize() {
  if (gamePlay.levelBar) gamePlay.levelBar->setValue(0.0f);
  writeCashCounter();
}

void UiManager::TargetCounter() {
  GameManager* g = game();
  if (!g) return;
  // The count lives in the GameManager, not here. With a totalTarget of 4 the third call gives
  // 0.75 and the fourth 1.0, which ends the level.
  g->achiveTarget += 1;
  // A target of 0 gives an infinite ratio, which counts as reached.
  const float ratio = static_cast<float>(g->achiveTarget) / static_cast<float>(g->totalTarget);
  if (gamePlay.levelBar) gamePlay.levelBar->setValue(ratio);
  if (ratio >= 1.0f) {
    show(gamePlay.confetti, true);
    // The confetti shows at once, while the gameplay panel stays up for the second that the
    // routine waits.
    startRoutine(GameComplete(1.0f));
  }
}

// The price is added before the pool is looked at, so the player gets the cash even when no image
// can fly.
void UiManager::UpdateCashCountTxt(glm::vec3 cashposition, int Price) {
  if (GameManager* g = game()) g->setTotalCash(g->totalCash() + static_cast<float>(Price));
  writeCashCounter();
  pounce::Node* pool = gamePlay.cashParent.get();
  if (!pool || pool->childCount() == 0) return;
  // A negative index is caught here because the cast to std::size_t would turn it into a huge one.
  pounce::Node* item =
      cashImageIndex >= 0 ? pool->child(static_cast<std::size_t>(cashImageIndex)) : nullptr;
  if (!item) {
    // The pool lost items since the last launch.
    pounce::log::warning(fmt::format(
        "ui: [{}] the cash pool has no item {}; none flies this time and the next is item 0",
        pool->path(), cashImageIndex));
    cashImageIndex = 0;
    return;
  }
  // Set before the item is activated, so that code run on activation already finds the new start.
  if (auto* move = item->getComponent<CashMove>()) move->startingPosition = cashposition;
  item->setActive(true);
  cashImageIndex += 1;
  // The items are used in turn: a pool of 3 gives 0, 1, 2 and then 0 again.
  if (cashImageIndex >= static_cast<int>(pool->childCount())) cashImageIndex = 0;
}

void UiManager::AddCashUpdate(float value) {
  if (GameManager* g = game()) g->setTotalCash(g->totalCash() + value);
  writeCashCounter();
}

void UiManager::KillCountUpdtae(float value) {
  if (!gamePlay.killCountText) return;
  pounce::Node& label = gamePlay.killCountText->node();
  label.setActive(true);
  if (auto* tween = label.getComponent<pounce::TweenAnimation>()) tween->restart();
  gamePlay.killCountText->setText("x" + number_text::general(value));
}

void UiManager::ActivateAbilityUi(bool value) {
  show(gamePlay.abilityButton, value);
}

pounce::Routine UiManager::DisabileKillCountText() {
  co_await pounce::seconds(0.5);
  // Tested after the wait, so that the check holds at the moment the label is used.
  if (gamePlay.killCountText) gamePlay.killCountText->node().setActive(false);
}

pounce::Routine UiManager::GameComplete(float delay) {
  co_await pounce::seconds(delay);
  show(gamePlay.panel, false);
  GlobalAudioPlayer::Play("GameComplete");
  show(levelComplete.panel, true);
  GameManager* g = game();
  // The level played, not the stored index: one stored far below zero would make a win cost.
  const int index = g && g->levelManager ? g->levelManager->playedIndex() : 0;
  // The first level (index 0) pays 100 and index 3 pays 130. Without a GameManager or a level
  // manager the index is 0, so the reward is 100.
  const int amount = 10 * index + 100;
  if (levelComplete.CashCollectionControll) {
    // Only handed to the collection control here; this routine does not add the amount to the
    // GameManager's total.
    levelComplete.CashCollectionControll->totalCash = static_cast<float>(amount);
  }
  if (levelComplete.textCash) levelComplete.textCash->setText(std::to_string(amount));
}

// Swaps the panels in the same order as GameComplete, but with no reward to work out.
pounce::Routine UiManager::GameOver(float delay) {
  co_await pounce::seconds(delay);
  show(gamePlay.panel, false);
  GlobalAudioPlayer::Play("GameOver");
  show(levelFailed.panel, true);
}

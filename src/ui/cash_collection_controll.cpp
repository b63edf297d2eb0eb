/*
 * Plays a cash payout with the node's children as the items. Enabling the node starts a burst per
 * child from StartingPosition to its own place; each finished burst calls MoveToTarget(), each
 * finished flight AnimateCashs(), and each finished counter pulse landed(), which hides an item
 * and pays its share. The callbacks carry no item number, so index1 and index2 pick the children
 * in order, and onEnable() must reset them for a new run.
 */
#include "ui/cash_collection_controll.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/tween/tween_system.h"
#include "game/game_manager.h"
#include "ui/ui_manager.h"

#include <fmt/format.h>

namespace {
const pounce::ComponentRegistration<CashCollectionControll> cashCollectionControllRegistration;
}  // namespace

void CashCollectionControll::reflect(pounce::Reflector<CashCollectionControll>& r) {
  r.field("pricepercash", &CashCollectionControll::pricepercash)
      .field("totalCash", &CashCollectionControll::totalCash)
      .field("TargetPosition", &CashCollectionControll::TargetPosition)
      .field("StartingPosition", &CashCollectionControll::StartingPosition)
      .field("Position2d", &CashCollectionControll::Position2d)
      .method("NextCashFloat", &CashCollectionControll::NextCashFloat)
      .method("MoveToTarget", &CashCollectionControll::MoveToTarget)
      .method("AnimateCashs", &CashCollectionControll::AnimateCashs)
      .method("Deactive", &CashCollectionControll::Deactive);
}

// The step name only tells the log which caller stopped; callers return on null.
pounce::TweenSystem* CashCollectionControll::tweens(std::string_view step) const {
  auto* system = services().find<pounce::TweenSystem>();
  if (!system) {
    pounce::log::warning(
        fmt::format("ui: [{}] {} found no tween system; nothing moves", node().path(), step));
  }
  return system;
}

void CashCollectionControll::onEnable() {
  index = 0;
  index1 = 0;
  index2 = 0;
  NextCashFloat();
  // Read now: callers write the amount before showing the controller.
  if (itemCount() > 0) pricepercash = totalCash / static_cast<float>(itemCount());
}

void CashCollectionControll::NextCashFloat() {
  if (!StartingPosition) return;
  pounce::TweenSystem* system = tweens("NextCashFloat");
  if (!system) return;
  for (int j = 0; j < itemCount(); ++j) {
    mySequence = system->sequence();
    pounce::Node& item = *node().child(static_cast<std::size_t>(j));
    // Read before the item is moved to the start, as this is where its burst ends.
    const glm::vec3 place = item.position();
    item.setActive(true);
    item.setPosition(StartingPosition->position());
    // The callback tests a Ref instead of using a bare this, since the tween may outlast the
    // component.
    pounce::Ref<CashCollectionControll> self(this);
    auto burst = system->move(item, place, 0.35);
    burst->setEase(pounce::Ease::InSine).onComplete([self] {
      if (self) self->MoveToTarget();
    });
    mySequence->append(burst);
    // Staggers the items: the one at index 4 waits 0.1 s before its burst.
    mySequence->prependInterval(j * 0.025);
    index += 1;
  }
}

void CashCollectionControll::MoveToTarget() {
  if (index1 >= itemCount() || !TargetPosition) return;
  pounce::TweenSystem* system = tweens("MoveToTarget");
  if (!system) return;
  mySequence = system->sequence();
  pounce::Node& item = *node().child(static_cast<std::size_t>(index1));
  pounce::Ref<CashCollectionControll> self(this);
  auto fly = system->move(item, TargetPosition->position(), 1.0);
  fly->setEase(pounce::Ease::InSine).onComplete([self] {
    if (self) self->AnimateCashs();
  });
  mySequence->append(fly);
  // Runs after the flight, but the landing callback hangs on fly and does not wait for it.
  mySequence->append(system->scale(item, glm::vec3(1.0f), 1.0));
  // Adds to the burst's own delay, so with bursts ending in order, item 4 leaves at 0.1 + 0.35 +
  // 0.1 = 0.55 s.
  mySequence->prependInterval(index1 * 0.025);
  index1 += 1;
}

void CashCollectionControll::AnimateCashs() {
  pounce::Node* counter = TargetPosition ? TargetPosition->parent() : nullptr;
  pounce::TweenSystem* system = counter ? tweens("AnimateCashs") : nullptr;
  if (counter && !system) return;
  pounce::AudioSource* player = audio();
  // The last item lands after the controller has hidden itself; a hidden controller stays silent.
  if (player && player->isActiveAndEnabled() && !player->isPlaying() && GameManager::Instance &&
      GameManager::Instance->sound()) {
    player->play();
  }
  // With no counter to pulse, the landing is booked at once.
  if (!counter) return landed();
  counter->setLocalScale(glm::vec3(1.1f));
  pounce::Ref<CashCollectionControll> self(this);
  system->scale(*counter, glm::vec3(1.0f), 0.02)->onComplete([self] {
    if (self) self->landed();
  });
}

void CashCollectionControll::landed() {
  if (index2 < itemCount()) node().child(static_cast<std::size_t>(index2))->setActive(false);
  index2 += 1;
  // With 8 items the seventh landing hides the controller; the eighth still arrives here and pays
  // its share, so a total of 100 is paid as 8 times 12.5.
  if (index2 >= itemCount() - 1) Deactive();
  if (GameManager::Instance && GameManager::Instance->uiManager) {
    GameManager::Instance->uiManager->AddCashUpdate(pricepercash);
  }
}

void CashCollectionControll::Deactive() {
  node().setActive(false);
  if (pounce::AudioSource* player = audio()) player->pause();
}

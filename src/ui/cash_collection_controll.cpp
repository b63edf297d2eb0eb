#include "ui/cash_collection_controll.h"

#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/tween/tween_system.h"
#include "game/game_manager.h"
#include "ui/ui_manager.h"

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

namespace {
pounce::TweenSystem& tweens(const pounce::Component& c) {
  return *c.services().find<pounce::TweenSystem>();
}
}  // namespace

void CashCollectionControll::onEnable() {
  index = 0;
  index1 = 0;
  index2 = 0;
  NextCashFloat();
  // Read now: callers write the amount before showing the controller.
  if (itemCount() > 0) pricepercash = totalCash / static_cast<float>(itemCount());
}

void CashCollectionControll::NextCashFloat() {
  if (!services().find<pounce::TweenSystem>() || !StartingPosition) return;
  for (int j = 0; j < itemCount(); ++j) {
    mySequence = tweens(*this).sequence();
    pounce::Node& item = *node().child(static_cast<std::size_t>(j));
    const glm::vec3 place = item.position();
    item.setActive(true);
    item.setPosition(StartingPosition->position());
    pounce::Ref<CashCollectionControll> self(this);
    auto burst = tweens(*this).move(item, place, 0.35);
    burst->setEase(pounce::Ease::InSine).onComplete([self] {
      if (self) self->MoveToTarget();
    });
    mySequence->append(burst);
    mySequence->prependInterval(j * 0.025);
    index += 1;
  }
}

void CashCollectionControll::MoveToTarget() {
  if (index1 >= itemCount() || !TargetPosition) return;
  mySequence = tweens(*this).sequence();
  pounce::Node& item = *node().child(static_cast<std::size_t>(index1));
  pounce::Ref<CashCollectionControll> self(this);
  auto fly = tweens(*this).move(item, TargetPosition->position(), 1.0);
  fly->setEase(pounce::Ease::InSine).onComplete([self] {
    if (self) self->AnimateCashs();
  });
  mySequence->append(fly);
  mySequence->append(tweens(*this).scale(item, glm::vec3(1.0f), 1.0));
  mySequence->prependInterval(index1 * 0.025);
  index1 += 1;
}

void CashCollectionControll::AnimateCashs() {
  pounce::AudioSource* player = audio();
  // The last item lands after the controller has hidden itself; a hidden controller stays silent.
  if (player && player->isActiveAndEnabled() && !player->isPlaying() && GameManager::Instance &&
      GameManager::Instance->sound()) {
    player->play();
  }
  pounce::Node* counter = TargetPosition ? TargetPosition->parent() : nullptr;
  if (!counter) return landed();
  counter->setLocalScale(glm::vec3(1.1f));
  pounce::Ref<CashCollectionControll> self(this);
  tweens(*this).scale(*counter, glm::vec3(1.0f), 0.02)->onComplete([self] {
    if (self) self->landed();
  });
}

void CashCollectionControll::landed() {
  if (index2 < itemCount()) node().child(static_cast<std::size_t>(index2))->setActive(false);
  index2 += 1;
  if (index2 >= itemCount() - 1) Deactive();
  if (GameManager::Instance && GameManager::Instance->uiManager) {
    GameManager::Instance->uiManager->AddCashUpdate(pricepercash);
  }
}

void CashCollectionControll::Deactive() {
  node().setActive(false);
  if (pounce::AudioSource* player = audio()) player->pause();
}

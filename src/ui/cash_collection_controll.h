// CashCollectionControll: pays an amount out with its child cash items. Shown, it bursts the
// items from one point to their places, sends them one after another to the counter, and each
// landing credits an equal share to the stored cash.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_system.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string_view>

class CashCollectionControll : public pounce::Component {
  POUNCE_COMPONENT(CashCollectionControll)
 public:
  int index = 0;           ///< next item to launch in the burst
  int index1 = 0;          ///< next item to send to the target
  int index2 = 0;          ///< items landed and credited
  float pricepercash = 0;  ///< the share per landed item, recomputed at each showing
  float totalCash = 0;     ///< the amount to pay out; callers write it before showing
  pounce::Ref<pounce::Node> TargetPosition;    ///< where items land; its parent pulses
  pounce::Ref<pounce::Node> StartingPosition;  ///< where every item starts its burst
  glm::vec3 Position2d{0.0f};                  ///< set in the scene; not read
  std::shared_ptr<pounce::Sequence> mySequence;

  void onEnable() override;
  void NextCashFloat();
  void MoveToTarget();
  void AnimateCashs();
  void Deactive();

  static void reflect(pounce::Reflector<CashCollectionControll>& r);

 private:
  void landed();
  /// The tween system; null, after one warning naming `step`, when none runs.
  [[nodiscard]] pounce::TweenSystem* tweens(std::string_view step) const;
  [[nodiscard]] int itemCount() const { return static_cast<int>(node().childCount()); }
  [[nodiscard]] pounce::AudioSource* audio() const { return getComponent<pounce::AudioSource>(); }
};

// ShopMenu: sells the power and offline-reward upgrades for stored cash, and greys out the
// controls the cash cannot pay for.
#pragma once

#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <glm/vec4.hpp>

class ShopMenu : public pounce::Component {
  POUNCE_COMPONENT(ShopMenu)
 public:
  pounce::Ref<pounce::Text> txtPowerPrice;
  pounce::Ref<pounce::Text> txtPowerNmber;
  pounce::Ref<pounce::Text> txtOfflinePrice;
  pounce::Ref<pounce::Text> txtOfflineNumber;
  pounce::Ref<pounce::Text> txtCash;
  pounce::Ref<pounce::Image> imgPower;    ///< its node carries the power purchase button
  pounce::Ref<pounce::Image> imgOffline;  ///< its node carries the offline-reward purchase button
  glm::vec4 disableColor{0.5f, 0.5f, 0.5f, 1.0f};

  void start() override { Initilize(); }
  void Initilize();
  void UpgradePower();
  void UpgradeOfflineReward();
  /// 25 × level + 100.
  [[nodiscard]] static int priceFor(int level);

  static void reflect(pounce::Reflector<ShopMenu>& r);

 private:
  /// One purchase: pays the price of `level` if the cash allows, stores level + 1 through
  /// `store` and rewrites its labels; then tests both controls.
  void buy(int level, void (*store)(int), const pounce::Ref<pounce::Text>& number,
           const pounce::Ref<pounce::Text>& price, const char* effectOff);
  void testAffordable(const pounce::Ref<pounce::Image>& control, int price);
  void testBoth();
  void writeLevel(const pounce::Ref<pounce::Text>& number, const pounce::Ref<pounce::Text>& price,
                  int level);
};

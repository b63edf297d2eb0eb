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
  pounce::Ref<pounce::Node> powerEffect;   ///< shown on a power purchase, hidden 1.5 s later
  pounce::Ref<pounce::Node> healthEffect;  ///< shown on an offline-reward purchase, likewise
  /// Lock marks shown with the tint, so a control that cannot be bought does not say so by
  /// colour alone; optional.
  pounce::Ref<pounce::Node> lockPower;
  pounce::Ref<pounce::Node> lockOffline;

  void start() override { Initilize(); }
  void Initilize();
  void UpgradePower();
  void UpgradeOfflineReward();
  /// End the purchase effects (scheduled by name after each purchase).
  void powereffectOff();
  void healtheffectOff();
  /// 25 × level + 100, in 64 bits: a stored level may be anything.
  [[nodiscard]] static long long priceFor(int level);
  /// Only prices from the level-0 price to the 32-bit limit can be paid; a negative or huge
  /// stored level never buys anything (nor adds cash).
  [[nodiscard]] static bool payable(long long price);

  static void reflect(pounce::Reflector<ShopMenu>& r);

 private:
  /// One purchase: pays the price of `level` if the cash allows, stores level + 1 through
  /// `store` and rewrites its labels; then tests both controls.
  void buy(int level, void (*store)(int), const pounce::Ref<pounce::Text>& number,
           const pounce::Ref<pounce::Text>& price, const pounce::Ref<pounce::Node>& effect,
           const char* effectOff);
  void testAffordable(const pounce::Ref<pounce::Image>& control,
                      const pounce::Ref<pounce::Node>& lock, long long price);
  void testBoth();
  void writeLevel(const pounce::Ref<pounce::Text>& number, const pounce::Ref<pounce::Text>& price,
                  int level);
};

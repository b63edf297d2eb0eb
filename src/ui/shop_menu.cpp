/*
 * Sells two upgrades with cash and levels that the game manager holds. Both purchase methods go
 * through buy, which takes the cash, stores the next level, rewrites the labels and schedules the
 * end of the effect. Setting up the shop and each purchase attempt finish with testBoth, so paying
 * for one upgrade can also switch off the other.
 */
#include "ui/shop_menu.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "game/game_manager.h"
#include "ui/number_text.h"

#include <cstdint>
#include <limits>

namespace {
const pounce::ComponentRegistration<ShopMenu> shopMenuRegistration;
}  // namespace

void ShopMenu::reflect(pounce::Reflector<ShopMenu>& r) {
  r.field("txtPowerPrice", &ShopMenu::txtPowerPrice)
      .field("txtPowerNmber", &ShopMenu::txtPowerNmber)
      .field("txtOfflinePrice", &ShopMenu::txtOfflinePrice)
      .field("txtOfflineNumber", &ShopMenu::txtOfflineNumber)
      .field("txtCash", &ShopMenu::txtCash)
      .field("imgPower", &ShopMenu::imgPower)
      .field("imgOffline", &ShopMenu::imgOffline)
      .field("disableColor", &ShopMenu::disableColor)
      .field("powerEffect", &ShopMenu::powerEffect)
      .field("healthEffect", &ShopMenu::healthEffect)
      .field("lockPower", &ShopMenu::lockPower)
      .field("lockOffline", &ShopMenu::lockOffline)
      .method("UpgradePower", &ShopMenu::UpgradePower)
      .method("UpgradeOfflineReward", &ShopMenu::UpgradeOfflineReward)
      .method("powereffectOff", &ShopMenu::powereffectOff)
      .method("healtheffectOff", &ShopMenu::healtheffectOff);
}

namespace {
GameManager* game() {
  return GameManager::Instance.get();
}
void setText(const pounce::Ref<pounce::Text>& label, const std::string& text) {
  if (label) label->setText(text);
}
}  // namespace

long long ShopMenu::priceFor(int level) {
  // The LL constant makes the multiplication 64-bit, so no int level can overflow it. Level 0
  // costs 100 and level 3 costs 175.
  return 25LL * level + 100;
}

bool ShopMenu::payable(long long price) {
  // Level -5 would cost -25, and subtracting that would add cash; the lower bound refuses it. The
  // upper bound admits levels up to 85899341.
  return price >= priceFor(0) && price <= std::numeric_limits<std::int32_t>::max();
}

void ShopMenu::powereffectOff() {
  if (powerEffect) powerEffect->setActive(false);
}

void ShopMenu::healtheffectOff() {
  if (healthEffect) healthEffect->setActive(false);
}

void ShopMenu::writeLevel(const pounce::Ref<pounce::Text>& number,
                          const pounce::Ref<pounce::Text>& price, int level) {
  setText(number, std::to_string(level));
  setText(price, std::to_string(priceFor(level)));
}

void ShopMenu::testAffordable(const pounce::Ref<pounce::Image>& control,
                              const pounce::Ref<pounce::Node>& lock, long long price) {
  GameManager* g = game();
  // A price outside the payable range switches the control off however much cash there is.
  if (!g || !control || (payable(price) && !(g->totalCash() < static_cast<float>(price)))) return;
  // Never switched back on here: a control stays off until the scene loads again.
  control->color = disableColor;
  if (auto* button = control->node().getComponent<pounce::Button>()) button->interactable = false;
  if (lock) lock->setActive(true);
}

void ShopMenu::testBoth() {
  GameManager* g = game();
  if (!g) return;
  // The levels are read afresh, so after a purchase the next price is tested. With 210 cash and
  // both levels at 0, buying power leaves 110: its next price of 125 switches it off, while the
  // other, at 100, stays on.
  testAffordable(imgPower, lockPower, priceFor(g->PowerPlayer()));
  testAffordable(imgOffline, lockOffline, priceFor(g->offlineReward()));
}

void ShopMenu::Initilize() {
  if (GameManager* g = game()) {
    writeLevel(txtPowerNmber, txtPowerPrice, g->PowerPlayer());
    writeLevel(txtOfflineNumber, txtOfflinePrice, g->offlineReward());
  }
  testBoth();
}

void ShopMenu::buy(int level, void (*store)(int), const pounce::Ref<pounce::Text>& number,
                   const pounce::Ref<pounce::Text>& price, const pounce::Ref<pounce::Node>& effect,
                   const char* effectOff) {
  GameManager* g = game();
  if (!g) return;
  const long long cost = priceFor(level);
  // A payable price bounds the level well below the 32-bit limit, so level + 1 cannot wrap.
  if (payable(cost) && g->totalCash() >= static_cast<float>(cost)) {
    g->setTotalCash(g->totalCash() - static_cast<float>(cost));
    // Read back from the manager after the payment, so the label shows the amount it now holds.
    setText(txtCash, number_text::general(g->totalCash()));
    store(level + 1);
    writeLevel(number, price, level + 1);
    if (effect) effect->setActive(true);
    // effectOff must be a method name registered in reflect, as the call is made by name.
    invoke(effectOff, 1.5);
  }
  // Also runs when nothing was bought, so a control that the cash no longer covers is switched off
  // by the attempt.
  testBoth();
}

void ShopMenu::UpgradePower() {
  GameManager* g = game();
  if (!g) return;
  // buy takes a plain function pointer, so the lambda can capture nothing and looks the manager up
  // again.
  buy(
      g->PowerPlayer(), [](int v) { game()->setPowerPlayer(v); }, txtPowerNmber, txtPowerPrice,
      powerEffect, "powereffectOff");
}

void ShopMenu::UpgradeOfflineReward() {
  GameManager* g = game();
  if (!g) return;
  buy(
      g->offlineReward(), [](int v) { game()->setOfflineReward(v); }, txtOfflineNumber,
      txtOfflinePrice, healthEffect, "healtheffectOff");
}

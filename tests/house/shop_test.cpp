// The house's shop: its purchase controls greyed out and switched off when the stored cash
// cannot pay, and purchases taking the price from it. Driven through the shop's own controls.
#include "house/house_run.h"
#include "house/house_world.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/shop_menu.h"

#include <gmock/gmock.h>

#include <optional>

namespace pounce::testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// One row of the purchase table. The write lists hold the values the run stores under a key, in
// order; an empty list means the key must not be written at all.
struct ShopCase {
  const char* name;
  std::optional<float> cash;  // stored before the run; none: fresh settings
  // Power level stored before the run; it decides the next price, 100 at level 0 and 125 at level
  // 1.
  int powerLevel;
  std::string script;  // after the shop is opened
  std::vector<double> cashWrites;
  std::vector<int> powerWrites;
  // Compared with the writes to the HealthPlayer key, where the offline upgrade keeps its level.
  std::vector<int> offlineWrites;
  int refusedPresses;  // presses of controls that were switched off
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the struct's
// raw bytes.
void PrintTo(const ShopCase& c, std::ostream* os) {
  *os << c.name;
}

struct ShopPurchase : ::testing::TestWithParam<ShopCase>, HouseFolders {};

TEST_P(ShopPurchase, TintsAndPurchasesFollowTheStoredCash) {
  const ShopCase& c = GetParam();
  // Skipped for fresh settings, so nothing is stored beforehand, not even zeros. Preset values are
  // not among the run's own writes, which is why the expected lists leave them out.
  if (c.cash || c.powerLevel != 0) {
    preset([&c](SettingsStore& s) {
      if (c.cash) s.setFloat("totalCash", *c.cash);
      s.setInt("PowerPlayer", c.powerLevel);
    });
  }
  const PounceRun run = play(at(0.2, press(kShopButton)) + c.script + at(1.5, "quit"));

  const std::vector<std::string> errors = errorLines(run);
  EXPECT_EQ(errors.size(), std::size_t(c.refusedPresses)) << ::testing::PrintToString(errors);
  // Each accepts an empty list, so the count above is what catches a refusal that did not happen.
  EXPECT_THAT(errors, Each(HasSubstr("its Button is not interactable")));
  std::vector<double> cash;
  for (const auto& v : storeWrites(run, "totalCash")) cash.push_back(v.get<double>());
  // Compared exactly, without a tolerance; this works because the expected amounts, such as 37.5,
  // have exact float values.
  EXPECT_THAT(cash, ElementsAreArray(c.cashWrites));
  EXPECT_THAT(storeWrites(run, "PowerPlayer"), ElementsAreArray(c.powerWrites));
  EXPECT_THAT(storeWrites(run, "HealthPlayer"), ElementsAreArray(c.offlineWrites));
}

// Traced by cash: 125 at level 1 pays 125, leaves 0 and refuses the next two presses. 99.9 refuses
// the press, while the direct call goes past the Button, buys nothing and adds no error, so one
// refusal. 137.5 - 100 = 37.5 is too little for the offline upgrade at 100. 250 - 100 = 150 and
// 150 - 100 = 50 pay for both.
INSTANTIATE_TEST_SUITE_P(
    House, ShopPurchase,
    ::testing::Values(ShopCase{"FreshSettingsLeaveBothOff",
                               std::nullopt,
                               0,
                               at(0.4, press(kBuyPower)) + at(0.5, press(kBuyOffline)),
                               {},
                               {},
                               {},
                               2},
                      ShopCase{"Exactly125BuysPowerLevelTwoAndLeavesBothOff",
                               125.0f,
                               1,
                               at(0.4, press(kBuyPower)) + at(0.5, press(kBuyPower)) +
                                   at(0.6, press(kBuyOffline)),
                               {0.0},
                               {2},
                               {},
                               2},
                      ShopCase{"JustBelowThePriceBuysNothingEvenWhenCalled",
                               99.9f,
                               0,
                               at(0.4, press(kBuyPower)) + at(0.5, "call ShopMenu.UpgradePower"),
                               {},
                               {},
                               {},
                               1},
                      ShopCase{"AFractionOfCashIsKeptAndTheOtherUpgradeGoesOff",
                               137.5f,
                               0,
                               at(0.4, press(kBuyPower)) + at(0.5, press(kBuyOffline)),
                               {37.5},
                               {1},
                               {},
                               1},
                      ShopCase{"EnoughLeftKeepsTheOtherUpgradeOn",
                               250.0f,
                               0,
                               at(0.4, press(kBuyPower)) + at(0.5, press(kBuyOffline)),
                               {150.0, 50.0},
                               {1},
                               {1},
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

// What the shop shows: levels, prices, the cash after a purchase, the tints and lock marks.
TEST(HouseShop, LabelsAndTintsShowTheStoredLevelsPricesAndCash) {
  HouseWorld house;
  house.world.store().setFloat("totalCash", 137.5f);
  house.world.load();
  house.world.frames(2);
  auto& shop = house.component<ShopMenu>("/UI");
  EXPECT_EQ(shop.txtPowerNmber->text, "0");
  EXPECT_EQ(shop.txtPowerPrice->text, "100");
  EXPECT_EQ(shop.txtOfflineNumber->text, "0");
  EXPECT_EQ(shop.txtOfflinePrice->text, "100");
  // Looked at before the purchase, so that the later match with disableColor shows a change.
  const glm::vec4 buyColour = shop.imgPower->color;
  EXPECT_NE(buyColour, shop.disableColor);
  ASSERT_TRUE(shop.lockPower && shop.lockOffline);
  EXPECT_FALSE(shop.lockPower->activeSelf() || shop.lockOffline->activeSelf());

  // 137.5 - 100 = 37.5 is below both next prices, 125 and 100, so one purchase switches off both
  // controls. No frame runs before the checks: labels, tints and lock marks must be up to date
  // when the call returns.
  shop.UpgradePower();
  EXPECT_EQ(shop.txtCash->text, "37.5");
  // Compares addresses, not texts: a second label showing the same amount would fail here.
  EXPECT_EQ(shop.txtCash.get(), &house.component<Text>("/UI/Safe/TopBar/Cash/Amount"))
      << "the one cash counter";
  EXPECT_EQ(shop.txtPowerNmber->text, "1");
  EXPECT_EQ(shop.txtPowerPrice->text, "125");
  for (Image* control : {shop.imgPower.get(), shop.imgOffline.get()}) {
    EXPECT_EQ(control->color, shop.disableColor) << control->node().path();
    EXPECT_FALSE(control->node().getComponent<Button>()->interactable) << control->node().path();
  }
  // The lock marks sit on their own controls, so they tell which one without its colour.
  EXPECT_EQ(shop.lockPower->parent(), &shop.imgPower->node());
  EXPECT_EQ(shop.lockOffline->parent(), &shop.imgOffline->node());
  EXPECT_TRUE(shop.lockPower->activeSelf() && shop.lockOffline->activeSelf());
}

// Each purchase lights the glow on its own control; the call the shop schedules by name puts it
// out 1.5 s later, with nothing for the log to warn about.
TEST(HouseShop, APurchaseGlowsOnItsControlUntilTheScheduledCallEndsIt) {
  HouseWorld house;
  // Enough for both purchases, 500 - 100 - 100 = 300, so neither is turned down for want of cash.
  house.world.store().setFloat("totalCash", 500.0f);
  house.world.load();
  house.world.frames(2);
  auto& shop = house.component<ShopMenu>("/UI");
  ASSERT_TRUE(shop.powerEffect && shop.healthEffect);
  EXPECT_EQ(shop.powerEffect->parent(), &shop.imgPower->node());
  EXPECT_EQ(shop.healthEffect->parent(), &shop.imgOffline->node());
  house.world.clearEvents();
  // Both purchases share one world, so the second is made after the first one's glow has gone out.
  // The two methods need the same signature, since the list's pairs must be of one type.
  for (auto [buy, glow] : {std::pair{&ShopMenu::UpgradePower, shop.powerEffect.get()},
                           std::pair{&ShopMenu::UpgradeOfflineReward, shop.healthEffect.get()}}) {
    EXPECT_FALSE(glow->activeSelf());
    (shop.*buy)();
    EXPECT_TRUE(glow->activeSelf()) << glow->path();
    // Just past the 1.5 s delay; a shorter wait than that would find the glow still lit.
    house.world.seconds(1.6);
    EXPECT_FALSE(glow->activeSelf()) << glow->path();
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(house.world.warnings().empty()) << house.world.warnings().front();
}

}  // namespace
}  // namespace pounce::testing

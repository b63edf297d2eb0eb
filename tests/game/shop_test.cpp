/*
 * Checks the shop's two upgrades: how prices grow, what a purchase stores and shows, and when a
 * control is greyed out. The fixture builds the shop node with its texts, buttons, glows and locks
 * and wires them to the menu. start writes the cash and both levels to the store before loading,
 * since the menu takes its figures from there. The tests then call the upgrade methods directly
 * and compare the stored values with the texts and the state of the controls.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game_scene.h"
#include "support/game_world.h"
#include "ui/shop_menu.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

const glm::vec4 kGrey{0.4f, 0.4f, 0.4f, 1.0f};

struct ShopTest : ::testing::Test {
  GameSceneRecipe description{{1}, defaultSounds()};
  GameWorld world{[this](Scene& s) {
    buildGameScene(s, description);
    Node& shopNode = s.createNode("Shop");
    auto& shop = shopNode.addComponent<ShopMenu>();
    auto text = [&](const char* name) {
      return Ref<Text>(&s.createNode(name, &shopNode).addComponent<Text>());
    };
    shop.txtPowerPrice = text("PowerPrice");
    shop.txtPowerNmber = text("PowerLevel");
    shop.txtOfflinePrice = text("OfflinePrice");
    shop.txtOfflineNumber = text("OfflineLevel");
    shop.txtCash = text("Cash");
    for (const char* name : {"Power", "Offline"}) {
      Node& control = s.createNode(name, &shopNode);
      control.addComponent<Image>();
      control.addComponent<Button>();
    }
    shop.imgPower.reset(s.find("/Shop/Power")->getComponent<Image>());
    shop.imgOffline.reset(s.find("/Shop/Offline")->getComponent<Image>());
    // Both controls get children of the same two names, so the menu's references are looked up by
    // full path, while off and on search below the control they are given.
    for (const char* control : {"Power", "Offline"}) {
      for (const char* mark : {"Glow", "Lock"}) {
        s.createNode(mark, s.find(std::string("/Shop/") + control)).setActive(false);
      }
    }
    shop.powerEffect.reset(s.find("/Shop/Power/Glow"));
    shop.healthEffect.reset(s.find("/Shop/Offline/Glow"));
    shop.lockPower.reset(s.find("/Shop/Power/Lock"));
    shop.lockOffline.reset(s.find("/Shop/Offline/Lock"));
    shop.disableColor = kGrey;
  }};
  ShopMenu& shop() { return *world.scene().findComponent<ShopMenu>(); }
  void start(float cash, int power = 0, int offline = 0) {
    world.store().setFloat("totalCash", cash);
    world.store().setInt("PowerPlayer", power);
    // The offline level is stored under this key, not under one named after the upgrade.
    world.store().setInt("HealthPlayer", offline);
    world.load();
    world.frames(1);
  }
  // Off: tinted, switched off and locked, so it is not told by colour alone. On: none of these.
  bool off(const Ref<Image>& control) {
    return control->color == kGrey && !control->node().getComponent<Button>()->interactable &&
           control->node().find("Lock")->activeSelf();
  }
  // Asks for all three signs at once, so it is not just the opposite of off: a control updated
  // only in part is neither.
  bool on(const Ref<Image>& control) {
    return control->color != kGrey && control->node().getComponent<Button>()->interactable &&
           !control->node().find("Lock")->activeSelf();
  }
};

TEST(ShopPrice, GrowsByTwentyFivePerLevel) {
  // The price is 100 + 25 * level, so level 4 costs 100 + 100 = 200.
  for (const auto& [level, price] : {std::pair{0, 100LL}, {1, 125LL}, {4, 200LL}, {10, 350LL}}) {
    EXPECT_EQ(ShopMenu::priceFor(level), price);
  }
}

TEST_F(ShopTest, FreshSettingsShowLevelZeroAndGreyOutWhatCannotBePaid) {
  start(99.9f);
  EXPECT_EQ(shop().txtPowerNmber->text, "0");
  EXPECT_EQ(shop().txtPowerPrice->text, "100");
  EXPECT_EQ(shop().txtOfflineNumber->text, "0");
  EXPECT_EQ(shop().txtOfflinePrice->text, "100");
  EXPECT_TRUE(off(shop().imgPower));
  EXPECT_TRUE(off(shop().imgOffline));
  // A direct call bypasses the disabled button, so the method has to check the price itself.
  shop().UpgradePower();
  EXPECT_FLOAT_EQ(world.store().getFloat("totalCash", 0), 99.9f)
      << "an unaffordable purchase changes nothing";
  EXPECT_EQ(world.store().getInt("PowerPlayer", -1), 0);
}

TEST_F(ShopTest, AnExactPurchaseEmptiesTheCashAndGreysBothOut) {
  // Level 1 costs 125, exactly the cash in hand, so a price equal to the cash counts as
  // affordable. Afterwards nothing is left for the next prices, 150 and 100.
  start(125.0f, 1);
  EXPECT_TRUE(on(shop().imgPower));
  shop().UpgradePower();
  EXPECT_EQ(world.store().getFloat("totalCash", -1), 0.0f);
  EXPECT_EQ(world.store().getInt("PowerPlayer", -1), 2);
  EXPECT_EQ(shop().txtPowerNmber->text, "2");
  EXPECT_EQ(shop().txtPowerPrice->text, "150");
  EXPECT_EQ(shop().txtCash->text, "0");
  EXPECT_TRUE(off(shop().imgPower));
  EXPECT_TRUE(off(shop().imgOffline));
}

TEST_F(ShopTest, AFractionalRemainderShowsAndTheOtherUpgradeIsJudgedAfresh) {
  // 137.5 - 100 leaves 37.5, too little for either the offline price of 100 or the new power price
  // of 125.
  start(137.5f);
  shop().UpgradePower();
  EXPECT_EQ(shop().txtCash->text, "37.5");
  EXPECT_TRUE(off(shop().imgOffline));
  EXPECT_TRUE(off(shop().imgPower)) << "level 1 costs 125";
}

TEST_F(ShopTest, APurchaseThatLeavesEnoughLeavesTheOtherControlAlone) {
  start(300.0f);
  // Both controls can be paid for at the start and look alike, so the colour of one serves as the
  // reference for the other.
  const glm::vec4 before = shop().imgOffline->color;
  shop().UpgradeOfflineReward();
  EXPECT_EQ(world.store().getInt("HealthPlayer", -1), 1);
  EXPECT_EQ(shop().txtOfflineNumber->text, "1");
  EXPECT_FLOAT_EQ(world.store().getFloat("totalCash", 0), 200.0f);
  EXPECT_EQ(shop().imgPower->color, before);
  EXPECT_TRUE(on(shop().imgPower));
}

// Each purchase lights its own control's effect; the call scheduled by name 1.5 s later puts it
// out, and nothing is missing for the log to warn about.
TEST_F(ShopTest, APurchaseShowsItsControlsEffectUntilTheScheduledCallEndsIt) {
  start(300.0f);
  Node& powerGlow = *shop().powerEffect;
  Node& offlineGlow = *shop().healthEffect;
  shop().UpgradePower();
  EXPECT_TRUE(powerGlow.activeSelf());
  EXPECT_FALSE(offlineGlow.activeSelf());
  // The power effect is due to end at 1.5 s and the offline one, bought at 1.0 s, at 2.5 s. The
  // checks at 1.7 s and 2.7 s fall after each end, and the first also shows that one call does not
  // put out both.
  world.seconds(1.0);
  shop().UpgradeOfflineReward();
  EXPECT_TRUE(offlineGlow.activeSelf());
  world.seconds(0.7);
  EXPECT_FALSE(powerGlow.activeSelf()) << "1.5 s after its purchase";
  EXPECT_TRUE(offlineGlow.activeSelf());
  world.seconds(1.0);
  EXPECT_FALSE(offlineGlow.activeSelf());
  // The message is evaluated only if the check fails, so front is not called on an empty list.
  EXPECT_TRUE(world.warnings().empty()) << world.warnings().front();
}

// A stored level is kept as written, however odd; the price is computed in 64 bits and one
// below the level-0 price or past the 32-bit range can never be paid, so no purchase adds cash
// or wraps the level.
TEST_F(ShopTest, AnOddStoredLevelNeverBuysAnything) {
  struct Case {
    int level;
    const char* price;
  };
  // Level -5 gives 100 - 125 = -25, a purchase that would add cash. Level 85899342 gives
  // 2147483650, just past the largest 32-bit value, 2147483647.
  for (const Case& c : {Case{-5, "-25"}, Case{-1000000000, "-24999999900"},
                        Case{85899342, "2147483650"}, Case{2147483647, "53687091275"}}) {
    // Far more cash than any of these prices, so a refusal cannot be due to lack of money.
    start(3.0e38f, c.level, c.level);
    EXPECT_EQ(shop().txtPowerPrice->text, c.price) << c.level;
    EXPECT_TRUE(off(shop().imgPower)) << c.level;
    EXPECT_TRUE(off(shop().imgOffline)) << c.level;
    shop().UpgradePower();
    shop().UpgradeOfflineReward();
    EXPECT_EQ(world.store().getFloat("totalCash", 0), 3.0e38f) << c.level;
    EXPECT_EQ(world.store().getInt("PowerPlayer", 0), c.level);
    EXPECT_EQ(world.store().getInt("HealthPlayer", 0), c.level);
  }
  start(1000.0f, 85899341);
  // 100 + 25 * 85899341 = 2147483625 still fits in 32 bits; one level more is the 2147483650
  // refused above.
  EXPECT_EQ(shop().txtPowerPrice->text, "2147483625") << "the dearest price that can be paid";
}

}  // namespace
}  // namespace pounce::testing

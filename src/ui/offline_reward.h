// OfflineReward: pays for time away. The moment of leaving is stored as "OfflineTimer"; each
// start measures the whole minutes since then and offers (minutes × 1000) ÷ 3600 as a payout.
#pragma once

#include "engine/core/reflect.h"
#include "engine/platform/date_encoding.h"
#include "engine/ui/text.h"

#include <string>

class CashCollectionControll;

class OfflineReward : public pounce::Component {
  POUNCE_COMPONENT(OfflineReward)
 public:
  pounce::Ref<pounce::Node> panel;      ///< the welcome-back panel
  pounce::Ref<pounce::Node> panelMenu;  ///< the menu panel
  pounce::Ref<pounce::Text> textCash;   ///< the reward amount
  pounce::Ref<::CashCollectionControll> cashCollectionControll;
  float delay = 0.5f;                   ///< seconds from collecting to the menu
  pounce::LocalDateTime currentDate{};  ///< the moment of the latest check

  /// Saved key "OfflineTimer": the encoded moment of leaving; the present moment when absent.
  [[nodiscard]] std::string OfflineTimer() const;
  void setOfflineTimer(const std::string& text);

  void start() override { welcomeBackReward(); }
  void onApplicationQuit() override { storeLeavingTime(); }
  void onApplicationPause(bool paused) override;
  void welcomeBackReward();
  void CollectOfflineReward();
  void openMenuPanel();

  static void reflect(pounce::Reflector<OfflineReward>& r);

 private:
  [[nodiscard]] pounce::LocalDateTime now() const;
  [[nodiscard]] std::string encodedNow() const;
  void storeLeavingTime();
};

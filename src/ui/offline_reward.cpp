#include "ui/offline_reward.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/platform/clock.h"
#include "game/stored_settings.h"
#include "ui/cash_collection_controll.h"

#include <cmath>
#include <limits>

void OfflineReward::reflect(pounce::Reflector<OfflineReward>& r) {
  r.field("panel", &OfflineReward::panel)
      .field("panelMenu", &OfflineReward::panelMenu)
      .field("textCash", &OfflineReward::textCash)
      .field("cashCollectionControll", &OfflineReward::cashCollectionControll)
      .field("delay", &OfflineReward::delay)
      .method("CollectOfflineReward", &OfflineReward::CollectOfflineReward)
      .method("openMenuPanel", &OfflineReward::openMenuPanel);
}

pounce::LocalDateTime OfflineReward::now() const {
  const auto* clock = services().find<pounce::Clock>();
  return pounce::toLocal(clock ? clock->now() : std::chrono::system_clock::now());
}

std::string OfflineReward::encodedNow() const {
  return pounce::int64ToText(pounce::encodeLocal(now()));
}

std::string OfflineReward::OfflineTimer() const {
  return stored::getString(*this, "OfflineTimer", encodedNow());
}

void OfflineReward::setOfflineTimer(const std::string& text) {
  stored::setString(*this, "OfflineTimer", text);
}

void OfflineReward::storeLeavingTime() {
  setOfflineTimer(encodedNow());
}

void OfflineReward::onApplicationPause(bool paused) {
  if (paused) storeLeavingTime();
}

void OfflineReward::welcomeBackReward() {
  currentDate = now();
  int minutes = 0;
  const std::string stored = OfflineTimer();
  const auto encoded = pounce::parseInt64(stored);
  const auto left = encoded ? pounce::decodeDate(*encoded) : std::nullopt;
  if (left) {
    const double m = std::trunc(pounce::minutesBetween(currentDate, *left));
    // Absences too long for 32 bits count as the longest that fits.
    minutes = static_cast<int>(std::clamp(m, -2147483648.0, 2147483647.0));
  } else {
    pounce::log::warning("offline: [" + node().path() + "] the stored moment of leaving \"" +
                         stored +
                         "\" is not a date; no reward, and it is renewed at the next quit");
  }
  int reward = 0;
  if (minutes <= 0) {
    if (panel) panel->setActive(false);
    if (panelMenu) panelMenu->setActive(true);
  } else {
    reward = static_cast<int>(static_cast<long long>(minutes) * 1000 / 3600);
    if (panel) panel->setActive(true);
    storeLeavingTime();
  }
  if (cashCollectionControll) cashCollectionControll->totalCash = static_cast<float>(reward);
  if (textCash) textCash->setText(std::to_string(reward));
}

void OfflineReward::CollectOfflineReward() {
  if (cashCollectionControll) cashCollectionControll->node().setActive(true);
  invoke("openMenuPanel", delay);
}

void OfflineReward::openMenuPanel() {
  if (panel) panel->setActive(false);
  if (panelMenu) panelMenu->setActive(true);
}

/*
 * Turns the time between leaving and the next start into a cash offer. Quitting or pausing stores
 * the local time as text; welcomeBackReward reads it back at start, works out whole minutes and a
 * reward, and chooses between the welcome panel and the menu. The amount is written to the payout
 * component before CollectOfflineReward shows it, because the payout reads it when shown.
 */
#include "ui/offline_reward.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/platform/clock.h"
#include "game/stored_settings.h"
#include "ui/cash_collection_controll.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const pounce::ComponentRegistration<OfflineReward> offlineRewardRegistration;
}  // namespace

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
  // With nothing stored yet the present moment is read, which gives zero minutes, so a first run
  // goes straight to the menu.
  return stored::getString(*this, "OfflineTimer", encodedNow());
}

void OfflineReward::setOfflineTimer(const std::string& text) {
  stored::setString(*this, "OfflineTimer", text);
}

void OfflineReward::storeLeavingTime() {
  setOfflineTimer(encodedNow());
}

void OfflineReward::onApplicationPause(bool paused) {
  // An app ended while in the background may never get its quit call, so the moment is stored on
  // pausing as well. Resuming writes nothing.
  if (paused) storeLeavingTime();
}

namespace {
// The longest absence whose m × 1000 fits 32 bits (about four years): longer ones, and moments
// before 2000 (a damaged or hand-edited store), pay as this one.
constexpr int kLongestAbsenceMinutes = std::numeric_limits<std::int32_t>::max() / 1000;
// 2000-01-01 00:00 in 100 ns ticks since 0001-01-01 (730119 days).
constexpr std::int64_t kYear2000Ticks = 730119LL * 86400 * pounce::kTicksPerSecond;
}  // namespace

void OfflineReward::welcomeBackReward() {
  currentDate = now();
  int minutes = 0;
  const std::string stored = OfflineTimer();
  const auto encoded = pounce::parseInt64(stored);
  const auto left = encoded ? pounce::decodeDate(*encoded) : std::nullopt;
  if (left) {
    const double m = std::trunc(pounce::minutesBetween(currentDate, *left));
    if (m > kLongestAbsenceMinutes || left->ticks < kYear2000Ticks) {
      pounce::log::warning("offline: [" + node().path() + "] the stored moment of leaving " +
                           pounce::formatIso(*left) + " is more than " +
                           std::to_string(kLongestAbsenceMinutes) +
                           " minutes ago or before 2000; paying for an absence of that length");
      minutes = kLongestAbsenceMinutes;
    } else {
      // A stored moment in the future gives a negative count. The lower bound keeps the cast
      // defined, and the count then takes the no-reward branch.
      minutes = static_cast<int>(std::max(m, -2147483648.0));
    }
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
    // Integer division drops the fraction: 120 minutes give 120000 / 3600 = 33, and 3 minutes give
    // 0. The longest absence, 2147483 minutes, gives 596523, which a float still holds exactly.
    reward = minutes * 1000 / 3600;
    if (panel) panel->setActive(true);
    // Renewed as soon as the offer is made, so another start of the scene does not measure the
    // same absence again.
    storeLeavingTime();
  }
  if (cashCollectionControll) cashCollectionControll->totalCash = static_cast<float>(reward);
  if (textCash) textCash->setText(std::to_string(reward));
}

void OfflineReward::CollectOfflineReward() {
  if (cashCollectionControll) cashCollectionControll->node().setActive(true);
  // The text must match the name given to the method in reflect.
  invoke("openMenuPanel", delay);
}

void OfflineReward::openMenuPanel() {
  if (panel) panel->setActive(false);
  if (panelMenu) panelMenu->setActive(true);
}

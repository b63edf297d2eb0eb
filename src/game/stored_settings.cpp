/*
 * Reads and writes saved values through the settings store found among the owner's services. The
 * store is looked up on every call and never cached here; without one, a read returns the caller's
 * default and a write does nothing. Switches are built on the string pair.
 */
#include "game/stored_settings.h"

#include "engine/core/services.h"
#include "engine/platform/settings_store.h"

namespace stored {
namespace {

// A scene run without a store (a bare test scene) reads defaults and keeps nothing.
pounce::SettingsStore* store(const pounce::Component& owner) {
  return owner.services().find<pounce::SettingsStore>();
}

}  // namespace

int getInt(const pounce::Component& owner, std::string_view key, int def) {
  auto* s = store(owner);
  return s ? s->getInt(key, def) : def;
}
void setInt(const pounce::Component& owner, std::string_view key, int value) {
  if (auto* s = store(owner)) s->setInt(key, value);
}
float getFloat(const pounce::Component& owner, std::string_view key, float def) {
  auto* s = store(owner);
  return s ? s->getFloat(key, def) : def;
}
void setFloat(const pounce::Component& owner, std::string_view key, float value) {
  if (auto* s = store(owner)) s->setFloat(key, value);
}
// The default is copied into a string of its own, so the result does not depend on the view's
// lifetime.
std::string getString(const pounce::Component& owner, std::string_view key, std::string_view def) {
  auto* s = store(owner);
  return s ? s->getString(key, def) : std::string(def);
}
void setString(const pounce::Component& owner, std::string_view key, std::string_view value) {
  if (auto* s = store(owner)) s->setString(key, value);
}

// Passing the default as a word sends an absent key through the same comparison as a stored one:
// def true becomes "On" and so reads as true.
bool getSwitch(const pounce::Component& owner, std::string_view key, bool def) {
  return getString(owner, key, def ? "On" : "Off") == "On";
}
void setSwitch(const pounce::Component& owner, std::string_view key, bool on) {
  setString(owner, key, on ? "On" : "Off");
}

}  // namespace stored

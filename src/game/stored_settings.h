// The game's one door to the settings store. Every saved key is read and written through one
// property of a game component, which reaches the store through these helpers.
#pragma once

#include "engine/core/component.h"

#include <string>
#include <string_view>

namespace stored {

[[nodiscard]] int getInt(const pounce::Component& owner, std::string_view key, int def);
void setInt(const pounce::Component& owner, std::string_view key, int value);
[[nodiscard]] float getFloat(const pounce::Component& owner, std::string_view key, float def);
void setFloat(const pounce::Component& owner, std::string_view key, float value);
[[nodiscard]] std::string getString(const pounce::Component& owner, std::string_view key,
                                    std::string_view def);
void setString(const pounce::Component& owner, std::string_view key, std::string_view value);

/// Switch encoding: "On" (exactly) is on; anything else, "Off" included, is off. An absent key
/// reads as `def`.
[[nodiscard]] bool getSwitch(const pounce::Component& owner, std::string_view key, bool def = true);
void setSwitch(const pounce::Component& owner, std::string_view key, bool on);

}  // namespace stored

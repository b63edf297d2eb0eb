// Catches the messages alsa-lib prints to stderr while OpenAL Soft looks for a sound card, so a
// machine without one gets a single line of ours instead of a burst of the library's.
#pragma once

#include <string>

namespace pounce::alsa {

/// Routes alsa-lib's messages here, when the library is installed (it is loaded by name, as
/// OpenAL Soft loads it, so nothing links against it).
void catchMessages();
/// The last message caught, or an empty text.
[[nodiscard]] std::string lastMessage();

}  // namespace pounce::alsa

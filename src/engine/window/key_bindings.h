// KeyBindings: which keys steer the stick and which pause, read from a small file the player
// may write in the data folder (keys.json), so every key can be moved:
//   {"left": ["a", "Left"], "right": ["d", "Right"], "up": ["w", "Up"], "down": ["s", "Down"],
//    "pause": ["Escape"]}
// Names are SDL's key names, in any case. A missing file or a missing action keeps the
// defaults above; a bad file, or one larger than kMaxKeyBindingsBytes, is reported in full
// (file:line:col: /pointer: ...) and the defaults stay.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pounce {

struct KeyBindings {
  std::vector<SDL_Keycode> left{SDLK_a, SDLK_LEFT};
  std::vector<SDL_Keycode> right{SDLK_d, SDLK_RIGHT};
  std::vector<SDL_Keycode> up{SDLK_w, SDLK_UP};
  std::vector<SDL_Keycode> down{SDLK_s, SDLK_DOWN};
  std::vector<SDL_Keycode> pause{SDLK_ESCAPE};
};

struct KeyBindingsRead {
  KeyBindings bindings;  ///< the defaults when `error` is set
  std::string error;     ///< every problem, one per line; empty when the file was good or absent
  /// Bindings that are kept but make a direction unreachable: pause taking every key of it.
  std::string warning;
};

/// A key file is a few lines; anything larger is refused before it is read.
inline constexpr std::uintmax_t kMaxKeyBindingsBytes = 64 * 1024;

/// The file's file name in the data folder.
inline constexpr const char* kKeyBindingsFileName = "keys.json";

/// Reads the bindings of `file`; an absent file gives the defaults and no error.
[[nodiscard]] KeyBindingsRead readKeyBindings(const std::filesystem::path& file);

}  // namespace pounce

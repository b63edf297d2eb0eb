/*
 * Turns a JSON file of key names into lists of SDL key codes. Parsing fills a separate set of
 * bindings that starts from the defaults, while problems collect in one list so that a single run
 * reports them all. Only an empty list lets the parsed set replace the defaults in the result; a
 * check for directions lost to pausing then adds its warning.
 */
#include "engine/window/key_bindings.h"

#include "engine/core/log.h"
#include "engine/scene/json_document.h"

#include <SDL_keyboard.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace pounce {

namespace {

// The empty test matters because all_of is true for an empty range, which would count a direction
// without keys as taken.
bool allPause(const std::vector<SDL_Keycode>& keys, const std::vector<SDL_Keycode>& pause) {
  return !keys.empty() && std::all_of(keys.begin(), keys.end(), [&](SDL_Keycode k) {
    return std::find(pause.begin(), pause.end(), k) != pause.end();
  });
}

// Defaults count too: a file holding only {"pause": ["a", "Left"]} leaves left on A and Left, so
// left is reported.
std::string directionsTakenByPause(const KeyBindings& keys, const std::string& file) {
  std::string taken;
  for (const auto& [name, direction] :
       {std::pair{"left", &keys.left}, std::pair{"right", &keys.right}, std::pair{"up", &keys.up},
        std::pair{"down", &keys.down}}) {
    if (!allPause(*direction, keys.pause)) continue;
    taken += fmt::format("{}{}: every key of \"{}\" also pauses, so no key steers {}",
                         taken.empty() ? "" : "\n", file, name, name);
  }
  return taken;
}

}  // namespace

KeyBindingsRead readKeyBindings(const std::filesystem::path& file) {
  KeyBindingsRead result;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return result;
  std::vector<SceneProblem> problems;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxKeyBindingsBytes) {
    result.error =
        SceneProblem{
            file.string(), 0, 0, "", "a key file of at most 64 KiB", fmt::format("{} bytes", size)}
            .message();
    return result;
  }
  const auto document = JsonDocument::read(file, file.string(), problems);
  KeyBindings read;
  // The table points into `read`, so `read` must stay in place until the loop has finished.
  const std::array<std::pair<const char*, std::vector<SDL_Keycode>*>, 5> actions{{
      {"left", &read.left},
      {"right", &read.right},
      {"up", &read.up},
      {"down", &read.down},
      {"pause", &read.pause},
  }};
  if (document && !document->root().is_object()) {
    problems.push_back(document->problem("", "an object of actions", document->root().dump()));
  } else if (document) {
    for (const auto& [name, value] : document->root().items()) {
      const auto action = std::find_if(actions.begin(), actions.end(),
                                       // Named: clang 14 cannot capture a structured binding.
                                       [&key = name](const auto& a) { return key == a.first; });
      const std::string at = "/" + name;
      if (action == actions.end()) {
        problems.push_back(document->problem(at, "one of the actions left, right, up, down, pause",
                                             inQuotes(name)));
        continue;
      }
      if (!value.is_array() || value.empty()) {
        problems.push_back(document->problem(at, "a list of key names", value.dump()));
        continue;
      }
      // A listed action replaces its default keys instead of adding to them: {"left": ["q"]}
      // leaves Q alone steering left.
      action->second->clear();
      for (std::size_t i = 0; i < value.size(); ++i) {
        // SDL gives SDLK_UNKNOWN for a name it doesn't recognise, so wrong types and wrong names
        // share one report, such as at /left/1 for the second entry.
        const SDL_Keycode key = value[i].is_string()
                                    ? SDL_GetKeyFromName(value[i].get<std::string>().c_str())
                                    : SDLK_UNKNOWN;
        if (key == SDLK_UNKNOWN) {
          problems.push_back(document->problem(at + "/" + std::to_string(i),
                                               "a key name such as \"a\" or \"Left\"",
                                               value[i].dump()));
        } else {
          action->second->push_back(key);
        }
      }
    }
  }
  if (problems.empty()) {
    // Must run before the move below empties `read`.
    result.warning = directionsTakenByPause(read, file.string());
    result.bindings = std::move(read);
    return result;
  }
  // One bad entry discards the actions that parsed well too, since `read` is dropped here.
  for (const SceneProblem& p : problems) {
    if (!result.error.empty()) result.error += '\n';
    result.error += p.message();
  }
  return result;
}

}  // namespace pounce

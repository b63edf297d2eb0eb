// InputScript: a timeline of scripted input, one action per line:
//   TIME ACTION ARGS...   # comment
// TIME is seconds of game time (never decreasing); screen points are fractions of the width
// and height from the lower-left corner.
#pragma once

#include "engine/core/value.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pounce {

enum class ScriptVerb { Press, Stick, Tap, Down, Move, Up, TapNode, Call, Quit };

struct ScriptAction {
  double time = 0.0;
  ScriptVerb verb = ScriptVerb::Quit;
  int line = 0;
  float x = 0.0f, y = 0.0f;  ///< stick axes, or a screen point as fractions
  std::string path;          ///< node path (press, tapnode, call on a node)
  std::string typeName;      ///< call Type.Method
  std::string method;        ///< call
  Value argument;            ///< call: at most one argument
  std::string text;          ///< the action as written, without its time and comment
};

struct InputScript {
  std::filesystem::path file;
  std::vector<ScriptAction> actions;
};

struct ScriptParse {
  std::optional<InputScript> script;
  std::string error;  ///< "file:line: expected ..., found ..."
};

/// Scripts are hand-written or made by bots; anything larger is refused rather than read.
inline constexpr std::size_t MaxInputScriptBytes = 16u << 20;

/// Reads a regular file of at most MaxInputScriptBytes and parses it.
[[nodiscard]] ScriptParse parseInputScript(const std::filesystem::path& file);
/// Parses text as if read from `file` (for tests and tools).
[[nodiscard]] ScriptParse parseInputScriptText(const std::string& text,
                                               const std::filesystem::path& file);

}  // namespace pounce

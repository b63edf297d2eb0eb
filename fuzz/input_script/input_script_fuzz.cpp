// Any bytes as an input script: a script whose every action has a finite time that never goes
// back and finite coordinates, or one error naming the file and line on a single line.
#include "engine/app/input_script.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pounce;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ScriptParse parsed = parseInputScriptText(text, "fuzz.txt");
  if (!parsed.script) {
    const bool named = parsed.error.rfind("fuzz.txt:", 0) == 0;
    const bool oneLine = parsed.error.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
    if (!named || !oneLine) std::abort();
    return 0;
  }
  double last = 0.0;
  for (const ScriptAction& a : parsed.script->actions) {
    if (!std::isfinite(a.time) || a.time < last || !std::isfinite(a.x) || !std::isfinite(a.y))
      std::abort();
    if (const double* n = std::get_if<double>(&a.argument); n && !std::isfinite(*n)) std::abort();
    last = a.time;
  }
  return 0;
}

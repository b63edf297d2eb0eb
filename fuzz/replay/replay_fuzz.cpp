// Any bytes as a replay: one whose every frame has a finite step above 0 and at most 1 and finite
// input, or one error naming the file on a single line.
#include "engine/app/replay_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pounce;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ReplayRead read = parseReplay(text, "fuzz.txt");
  if (!read.replay) {
    const bool named = read.error.rfind("fuzz.txt:", 0) == 0;
    const bool oneLine = read.error.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
    if (!named || !oneLine) std::abort();
    return 0;
  }
  const Replay& r = *read.replay;
  if (r.size.x < 1 || r.size.y < 1 || r.clock.empty()) std::abort();
  for (const ReplayFrame& f : r.frames) {
    if (!std::isfinite(f.step) || f.step <= 0.0 || f.step > 1.0) std::abort();
    for (const ReplayOp& op : f.ops) {
      if (!std::isfinite(op.value.x) || !std::isfinite(op.value.y)) std::abort();
      if (op.kind == ReplayOpKind::Stick && (std::abs(op.value.x) > 1 || std::abs(op.value.y) > 1))
        std::abort();
    }
  }
  return 0;
}

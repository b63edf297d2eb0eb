#include "engine/core/events.h"

namespace pounce {

void EventStream::emit(const nlohmann::json& event) {
  if (sinks_.empty()) return;
  Stamp s = stamp_ ? stamp_() : Stamp{};
  // ordered_json keeps "frame" and "time" in front, which makes streams easy to read and diff.
  nlohmann::ordered_json line;
  line["frame"] = s.frame;
  line["time"] = s.time;
  for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
  const std::string text = line.dump();
  for (const Sink& sink : sinks_) sink(text);
}

}  // namespace pounce

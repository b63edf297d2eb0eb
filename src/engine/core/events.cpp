#include "engine/core/events.h"

namespace pounce {

void EventStream::emit(const nlohmann::ordered_json& event) {
  if (sinks_.empty()) return;
  Stamp s = stamp_ ? stamp_() : Stamp{};
  nlohmann::ordered_json line;
  line["frame"] = s.frame;
  line["time"] = s.time;
  for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
  const std::string text = line.dump();
  for (const Sink& sink : sinks_) sink(text);
}

}  // namespace pounce

#include "engine/core/events.h"

#include <cmath>

namespace pounce {

void EventStream::emit(const nlohmann::ordered_json& event) {
  if (!hasSinks()) return;
  Stamp s = stamp_ ? stamp_() : Stamp{};
  nlohmann::ordered_json line;
  line["frame"] = s.frame;
  line["time"] = std::round(s.time * 1e6) / 1e6;  // microseconds are plenty and read well
  for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
  for (const auto& [id, observe] : observers_) observe(line);
  if (sinks_.empty()) return;
  // Texts from outside may be invalid UTF-8; a strict dump would throw in the middle of a frame.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (const Sink& sink : sinks_) sink(text);
}

}  // namespace pounce

/*
 * Stamps events and hands them to observers as objects, then to sinks as one line of JSON. emit()
 * and flushPosted() belong to the owning thread and end in write(). post() on another thread only
 * queues under postedMutex_, and anyPosted_ lets emit() skip that lock while nothing waits.
 */
#include "engine/core/events.h"

#include <cmath>

namespace pounce {

void EventStream::emit(const nlohmann::ordered_json& event) {
  owner_.check("the event stream was written");
  if (anyPosted_.load(std::memory_order_acquire)) flushPosted();
  write(event);
}

void EventStream::post(nlohmann::ordered_json event) {
  if (owner_.isCurrent()) {
    emit(event);
    return;
  }
  const std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(event));
  anyPosted_.store(true, std::memory_order_release);
}

void EventStream::flushPosted() {
  owner_.check("the event stream was written");
  std::vector<nlohmann::ordered_json> waiting;
  {
    const std::lock_guard<std::mutex> lock(postedMutex_);
    // Taken out under the lock but written after it, so posting threads never wait for a sink.
    waiting.swap(posted_);
    anyPosted_.store(false, std::memory_order_release);
  }
  for (const auto& event : waiting) write(event);
}

void EventStream::write(const nlohmann::ordered_json& event) {
  if (!hasSinks()) return;
  Stamp s = stamp_ ? stamp_() : Stamp{};
  nlohmann::ordered_json line;
  line["frame"] = s.frame;
  line["time"] = std::round(s.time * 1e6) / 1e6;  // microseconds are plenty and read well
  // An event's own "frame" or "time" replaces the stamped value but keeps its place at the front.
  for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
  for (const auto& [id, observe] : observers_) observe(line);
  if (sinks_.empty()) return;
  // Texts from outside may be invalid UTF-8; a strict dump would throw in the middle of a frame.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (const Sink& sink : sinks_) sink(text);
}

}  // namespace pounce

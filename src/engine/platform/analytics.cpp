/*
 * Turns a game start or finish into one JSON object, hands it to the collector if there is one,
 * then emits it on the event stream with a "type" of "analytics" in front.
 */
#include "engine/platform/analytics.h"

#include "engine/core/log.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace pounce {

JsonLinesCollector::JsonLinesCollector(const std::filesystem::path& file)
    : file_(file), out_(file, std::ios::app) {
  if (!out_) {
    log::warning("analytics: [" + file.string() + "] cannot be opened for appending (" +
                 std::strerror(errno) + "); events go to the event stream only");
  }
}

void JsonLinesCollector::record(const nlohmann::json& event) {
  // The stream's failed state is never cleared, so one failed open or write stops all later
  // writes.
  if (!out_) return;
  // A stream need not set errno when it fails. Clearing it keeps an older error out of the
  // warning, and a 0 left afterwards is reported as EIO.
  errno = 0;
  out_ << event.dump() << '\n' << std::flush;
  if (!out_) {
    log::warning("analytics: [" + file_.string() + "] could not be written (" +
                 std::strerror(errno != 0 ? errno : EIO) +
                 "); later events go to the event stream only");
  }
}

AnalyticsSink::AnalyticsSink(EventStream& events, std::unique_ptr<AnalyticsCollector> collector)
    : events_(events), collector_(std::move(collector)) {}

void AnalyticsSink::gameStart(std::string_view level) {
  report({{"event", "start"}, {"level", std::string(level)}});
}

void AnalyticsSink::gameFinish(bool completed, double score, std::string_view level) {
  report({{"event", "finish"},
          {"completed", completed},
          {"score", score},
          {"level", std::string(level)}});
}

void AnalyticsSink::report(nlohmann::ordered_json event) {
  if (collector_) collector_->record(nlohmann::json(event));
  nlohmann::ordered_json line = {{"type", "analytics"}};
  // Appending after "type" keeps the order type, event, level.
  for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
  events_.emit(line);
}

}  // namespace pounce

/*
 * Sends each game event two ways: to the collector, if there is one, and to the event stream. The
 * public calls build one ordered JSON object and hand it to a shared private step that does both.
 * The file collector gives up for good after its first failed open or write, while the stream
 * keeps receiving events.
 */
#include "engine/platform/analytics.h"

#include "engine/core/log.h"
#include "engine/platform/output_file.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace pounce {

JsonLinesCollector::JsonLinesCollector(const std::filesystem::path& file) : file_(file) {
  OpenedOutput opened = openOutput(file, OutputOpen::AppendRegular);
  out_.reset(opened.file);
  if (!out_) {
    log::warning("analytics: [" + file.string() + "] cannot be opened for appending (" +
                 opened.error + "); events go to the event stream only");
  }
}

void JsonLinesCollector::record(const nlohmann::json& event) {
  if (!out_) return;
  const std::string line = event.dump() + '\n';
  // Cleared so that a failure that sets no errno is reported as EIO, not as some older error.
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), out_.get()) != line.size() ||
      std::fflush(out_.get()) != 0) {
    log::warning("analytics: [" + file_.string() + "] could not be written (" +
                 std::strerror(errno != 0 ? errno : EIO) +
                 "); later events go to the event stream only");
    // The null handle makes later calls return at the top, so the warning appears once.
    out_.reset();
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
  // Plain json sorts its keys, so a finish is logged as completed, event, level, score; the stream
  // line keeps insertion order after "type".
  if (collector_) collector_->record(nlohmann::json(event));
  nlohmann::ordered_json line = {{"type", "analytics"}};
  for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
  events_.emit(line);
}

}  // namespace pounce

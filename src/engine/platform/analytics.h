// AnalyticsSink: the publisher's analytics, reduced to the two events the game reports: a game
// start and a game finish. Each event goes to the event stream and to a collector; the default
// collector appends JSON lines to a file in the data folder.
#pragma once

#include "engine/core/events.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace pounce {

/// File name of the default collector's log inside the data folder.
inline constexpr std::string_view kAnalyticsFileName = "analytics.jsonl";

/// Where analytics events end up; the publisher's service in a shipped game.
class AnalyticsCollector {
 public:
  virtual ~AnalyticsCollector() = default;
  /// One event, e.g. {"event":"start","level":"1"}. Called without looking at any result.
  virtual void record(const nlohmann::json& event) = 0;
};

/// Appends each event as one JSON line to a file, flushed at once so a killed run keeps it.
class JsonLinesCollector final : public AnalyticsCollector {
 public:
  /// Opens `file` for appending, without waiting on it; if it cannot, or it is not a regular
  /// file (a pipe would block every write), logs one warning and records nothing.
  explicit JsonLinesCollector(const std::filesystem::path& file);
  /// A write that fails (a full disk) logs one warning; later events are not written.
  void record(const nlohmann::json& event) override;

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::filesystem::path file_;
  std::unique_ptr<std::FILE, Close> out_;
};

class AnalyticsSink {
 public:
  /// `events` must outlive the sink; a null `collector` sends events to the stream only.
  AnalyticsSink(EventStream& events, std::unique_ptr<AnalyticsCollector> collector);

  /// A level was started; `level` is the level number as text ("1" for the first).
  void gameStart(std::string_view level);
  /// A level ended; the game reports only wins (completed = true, score 100).
  void gameFinish(bool completed, double score, std::string_view level);

 private:
  void report(nlohmann::ordered_json event);

  EventStream& events_;
  std::unique_ptr<AnalyticsCollector> collector_;
};

}  // namespace pounce

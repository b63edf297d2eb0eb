/*
 * Sends game start and finish events through the analytics sink and checks both places they
 * arrive: a collector and the event stream. One collector records in memory; the others write JSON
 * lines to a file, including targets that cannot be opened or written. In those failing cases one
 * warning is expected and the stream must still receive both events.
 */
#include "engine/platform/analytics.h"

#include "platform_fixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pounce {
namespace {

using test::LogRecorder;
using test::TempDir;

// Stands in for the publisher's service.
class RecordingCollector final : public AnalyticsCollector {
 public:
  // Keeps a reference, so the vector must outlive the sink that owns this collector. The test
  // declares the vector first for that reason.
  explicit RecordingCollector(std::vector<nlohmann::json>& out) : out_(out) {}
  void record(const nlohmann::json& event) override { out_.push_back(event); }

 private:
  std::vector<nlohmann::json>& out_;
};

struct StreamRecorder {
  EventStream stream;
  std::vector<nlohmann::json> lines;
  StreamRecorder() {
    // A fixed stamp of frame 12 and time 0.2 lets a whole stream line be compared exactly.
    stream.setStampSource([] { return EventStream::Stamp{12, 0.2}; });
    // The sink captures this, so a recorder must stay where it was built: a copy's sink would
    // still write to the first object's lines.
    stream.addSink(
        [this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
  }
};

// A file that cannot be opened yields an empty list, not an error.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Analytics, StartAndFinishReachTheCollectorAndTheEventStream) {
  StreamRecorder events;
  std::vector<nlohmann::json> collected;
  AnalyticsSink analytics(events.stream, std::make_unique<RecordingCollector>(collected));

  analytics.gameStart("1");
  analytics.gameFinish(true, 100.0, "1");

  const nlohmann::json start = {{"event", "start"}, {"level", "1"}};
  const nlohmann::json finish = {
      {"event", "finish"}, {"completed", true}, {"score", 100.0}, {"level", "1"}};
  // The collector receives the bare event; frame, time and type appear only on the stream's lines.
  EXPECT_EQ(collected, (std::vector<nlohmann::json>{start, finish}));

  ASSERT_EQ(events.lines.size(), 2u);
  EXPECT_EQ(events.lines[0], (nlohmann::json{{"frame", 12},
                                             {"time", 0.2},
                                             {"type", "analytics"},
                                             {"event", "start"},
                                             {"level", "1"}}));
  EXPECT_EQ(events.lines[1]["type"], "analytics");
  EXPECT_EQ(events.lines[1]["event"], "finish");
  EXPECT_EQ(events.lines[1]["completed"], true);
  EXPECT_EQ(events.lines[1]["score"], 100.0);
  EXPECT_EQ(events.lines[1]["level"], "1");
}

TEST(Analytics, FileCollectorAppendsOneJsonLinePerEvent) {
  TempDir dir;
  const auto file = dir / std::string(kAnalyticsFileName);
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // collector opens the file. It must survive as the first line, which shows that the collector
  // appends.
  std::ofstream(file) << R"({"event":"start","level":"3"})" << '\n';

  StreamRecorder events;
  {
    AnalyticsSink analytics(events.stream, std::make_unique<JsonLinesCollector>(file));
    analytics.gameStart("4");
    // Flushed at once: readable while the sink is still alive.
    EXPECT_EQ(fileLines(file).size(), 2u);
    analytics.gameFinish(true, 100.0, "4");
  }
  const std::vector<std::string> lines = fileLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["level"], "3");
  EXPECT_EQ(nlohmann::json::parse(lines[1]), (nlohmann::json{{"event", "start"}, {"level", "4"}}));
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "finish");
  EXPECT_EQ(events.lines.size(), 2u);
}

TEST(Analytics, UnwritableFileWarnsOnceAndEventsStillReachTheStream) {
  TempDir dir;
  // The folder is never created, so the file cannot be opened, and the collector must not create
  // it either.
  const auto file = dir / "missing-folder" / "analytics.jsonl";
  LogRecorder log;
  StreamRecorder events;
  AnalyticsSink analytics(events.stream, std::make_unique<JsonLinesCollector>(file));
  analytics.gameStart("1");
  analytics.gameStart("1");

  ASSERT_EQ(log.lines.size(), 1u);
  // rfind with position 0 tests for a prefix, leaving the rest of the message free.
  EXPECT_EQ(log.lines[0].text.rfind("analytics: [" + file.string() + "] cannot be opened", 0), 0u)
      << log.lines[0].text;
  EXPECT_EQ(events.lines.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Analytics, AFullDiskWarnsOnceAndEventsStillReachTheStream) {
  LogRecorder log;
  StreamRecorder events;
  // On Linux this device opens normally but fails writes with "no space left", so the error
  // appears at writing or flushing, not at opening.
  AnalyticsSink analytics(events.stream, std::make_unique<JsonLinesCollector>("/dev/full"));
  analytics.gameStart("1");
  analytics.gameFinish(true, 100, "1");

  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text,
            "analytics: [/dev/full] could not be written (No space left on device); later events "
            "go to the event stream only");
  EXPECT_EQ(events.lines.size(), 2u);
}

}  // namespace
}  // namespace pounce

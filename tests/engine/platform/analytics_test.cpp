/*
 * Checks that a game start or finish reaches both a collector and the event stream, and that
 * trouble with the collector's file costs one warning and no stream events. StreamRecorder parses
 * what the stream emits, while RecordingCollector or a real JsonLinesCollector takes the other
 * branch. In the failure tests the LogRecorder is built before the sink, so a warning is caught
 * whether it comes at construction or at the first event. The recorders are declared ahead of the
 * sink and so outlive it.
 */
#include "engine/platform/analytics.h"

#include "platform_fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

namespace pounce {
namespace {

using test::LogRecorder;
using test::TempDir;

// Stands in for the publisher's service.
class RecordingCollector final : public AnalyticsCollector {
 public:
  // The sink owns its collector, so events go to a vector that belongs to the test, which must
  // outlive the sink.
  explicit RecordingCollector(std::vector<nlohmann::json>& out) : out_(out) {}
  void record(const nlohmann::json& event) override { out_.push_back(event); }

 private:
  std::vector<nlohmann::json>& out_;
};

struct StreamRecorder {
  EventStream stream;
  std::vector<nlohmann::json> lines;
  // The fixed stamp lets frame and time be compared exactly. The sink lambda holds `this`, so a
  // recorder has to stay where it was built.
  StreamRecorder() {
    stream.setStampSource([] { return EventStream::Stamp{12, 0.2}; });
    stream.addSink(
        [this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
  }
};

// A file that cannot be opened gives no lines, and a last line without a newline still counts.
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
  // The collector gets the bare event; frame, time and type are added on the stream's side.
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
  // A line from an earlier run, which would be lost if the collector truncated the file on
  // opening.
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
  // Two, not three: the line already in the file is not replayed into the stream.
  EXPECT_EQ(events.lines.size(), 2u);
}

TEST(Analytics, UnwritableFileWarnsOnceAndEventsStillReachTheStream) {
  TempDir dir;
  // The parent folder does not exist, so opening fails, and the collector is not expected to
  // create it.
  const auto file = dir / "missing-folder" / "analytics.jsonl";
  LogRecorder log;
  StreamRecorder events;
  AnalyticsSink analytics(events.stream, std::make_unique<JsonLinesCollector>(file));
  analytics.gameStart("1");
  analytics.gameStart("1");

  ASSERT_EQ(log.lines.size(), 1u);
  // rfind from position 0 is a starts-with test; what follows the prefix is left open.
  EXPECT_EQ(log.lines[0].text.rfind("analytics: [" + file.string() + "] cannot be opened", 0), 0u)
      << log.lines[0].text;
  EXPECT_EQ(events.lines.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Anything but a regular file is refused at once: a FIFO would block the start (no reader) or
// every write (a slow one), and a device is not a log.
TEST(Analytics, AFileThatIsNotRegularIsRefusedWithoutWaiting) {
  TempDir dir;
  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto readFifo = dir / "read-fifo";
  ASSERT_EQ(::mkfifo(readFifo.c_str(), 0600), 0);
  // A non-blocking open for reading returns without waiting for a writer. With this reader in
  // place even a non-blocking open for writing would succeed, so the refusal must rest on the
  // file's type.
  const int reader = ::open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const struct {
    std::filesystem::path file;
    const char* why;
  } cases[] = {
      {fifo, "a pipe that nothing reads"},
      {readFifo, "a pipe, not a regular file"},
      {"/dev/null", "not a regular file"},
      {dir.path(), "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    LogRecorder log;
    StreamRecorder events;
    AnalyticsSink analytics(events.stream, std::make_unique<JsonLinesCollector>(c.file));
    analytics.gameStart("1");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "analytics: [" + c.file.string() +
                                     "] cannot be opened for appending (" + c.why +
                                     "); events go to the event stream only");
    EXPECT_EQ(events.lines.size(), 1u);
  }
  ::close(reader);
}

// The file may grow no further, as on a full disk.
TEST(Analytics, AFullDiskWarnsOnceAndEventsStillReachTheStream) {
  TempDir dir;
  const auto file = dir / std::string(kAnalyticsFileName);
  // Exactly as long as the limit set below, so one more byte is already too many.
  std::ofstream(file) << std::string(100, 'x');
  // By default this signal ends the process when a write passes the limit. Ignored, the write
  // fails with EFBIG instead, the "File too large" of the warning.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Just the soft limit drops; keeping the hard one lets the process raise it again afterwards.
  const rlimit full{100, limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  LogRecorder log;
  StreamRecorder events;
  {
    AnalyticsSink analytics(events.stream, std::make_unique<JsonLinesCollector>(file));
    analytics.gameStart("1");
    analytics.gameFinish(true, 100, "1");
  }
  ::setrlimit(RLIMIT_FSIZE, &limit);

  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text, "analytics: [" + file.string() +
                                   "] could not be written (File too large); later events go to "
                                   "the event stream only");
  EXPECT_EQ(events.lines.size(), 2u);
  // Still the 100 bytes from the start: no part of an event was written.
  EXPECT_EQ(std::filesystem::file_size(file), 100u);
}

}  // namespace
}  // namespace pounce

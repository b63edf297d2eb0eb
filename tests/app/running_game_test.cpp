// What happens to a game while it runs: a signal to stop it, a second signal while it stops, a
// reader of its events that goes away, and a second game started on its data folder.
#include "support/run_pounce.h"
#include "support/spawned_pounce.h"
#include "support/virtual_display.h"

#include "engine/platform/settings_store.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

using namespace std::chrono_literals;

struct RunningGame : ::testing::Test {
  TempFolder scratch;
  TempFolder data;
  std::filesystem::path store = data.path() / "settings.db";
  std::filesystem::path events = scratch.path() / "events.jsonl";

  std::vector<std::string> play(const std::string& mode, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"play", mode, "--data-dir", data.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::vector<nlohmann::json> eventLines() const {
    std::ifstream in(events);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  bool storedOnLeaving() const {
    const auto opened = SettingsStore::open(store);
    return opened.store && opened.store->hasKey("OfflineTimer");
  }
};

// Stopped by a signal, a run quits as it would at its end: every event written, the settings
// committed, the moment of leaving stored; it exits with 128 + the signal's number.
TEST_F(RunningGame, ASignalEndsTheRunInOrder) {
  const struct {
    const char* mode;
    int signal;
  } cases[] = {{"--headless", SIGTERM},
               {"--headless", SIGINT},
               {"--headless", SIGHUP},
               {"--offscreen", SIGHUP},
               {"--offscreen", SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.signal));
    std::filesystem::remove(store);
    SpawnedPounce game(play(c.mode, {"--events", events.string()}), scratch);
    ASSERT_TRUE(game.waitForFile(store));
    std::this_thread::sleep_for(200ms);
    game.signal(c.signal);
    const SpawnedPounce::End end = game.wait();
    EXPECT_EQ(end.exitCode, 128 + c.signal) << end.err;
    const std::vector<nlohmann::json> lines = eventLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["type"], "store");
    EXPECT_EQ(lines.back()["key"], "OfflineTimer");
    EXPECT_TRUE(storedOnLeaving());
  }
}

// The window's own library has signal handlers of its own; the game's are in place first.
TEST_F(RunningGame, ASignalEndsAGameInAWindowInOrder) {
  const VirtualDisplay display{640, 480};
  if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
  SpawnedPounce game({"play", "--data-dir", data.path().string(), "--events", events.string()},
                     scratch, {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11"});
  ASSERT_TRUE(game.waitForFile(store)) << game.wait().err;
  std::this_thread::sleep_for(500ms);
  const PounceRun second = runPounce({"play", "--data-dir", data.path().string(), "--frames", "2"},
                                     scratch, false, {"DISPLAY=" + display.name()});
  EXPECT_EQ(second.exitCode, 4) << second.err;
  game.signal(SIGHUP);
  const SpawnedPounce::End end = game.wait();
  EXPECT_EQ(end.exitCode, 128 + SIGHUP) << end.err;
  const std::vector<nlohmann::json> lines = eventLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["key"], "OfflineTimer");
  EXPECT_TRUE(storedOnLeaving());
}

// A quit stuck on a reader that reads nothing (a full pipe) is ended by a second signal.
TEST_F(RunningGame, ASecondSignalEndsAStuckQuitAtOnce) {
  const std::filesystem::path pipe = scratch.path() / "events.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  SpawnedPounce game(play("--headless", {"--events", pipe.string(), "--watch", "/Cat"}), scratch);
  ASSERT_TRUE(game.waitForFile(store));
  // A trace a frame fills the pipe in a few hundred frames; then the game waits in a write.
  const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
  int queued = 0;
  for (int i = 0; i < 6000 && queued <= capacity - 4096; ++i) {
    std::this_thread::sleep_for(10ms);
    ::ioctl(reader, FIONREAD, &queued);
  }
  ASSERT_GT(queued, capacity - 4096);
  game.signal(SIGTERM);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(game.running()) << "the first signal only asks for a quit";
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait().killedBy, SIGTERM);
  ::close(reader);
}

// The reader of the events goes away: the game does not die of it, plays on, keeps its win and
// reports the failed write with exit code 1.
TEST_F(RunningGame, AReaderThatGoesAwayIsAFailedWriteAndTheWinIsKept) {
  const std::filesystem::path pipe = scratch.path() / "events.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::string script =
      writeFile(scratch, "win.txt",
                "0.1 call GameManager.GameStart\n0.5 call /GameManager GameComplete\n30 quit\n");
  // Thirty seconds of a trace a frame is far more than a pipe holds: the game is still
  // writing when the reader leaves.
  SpawnedPounce game(
      play("--headless", {"--events", pipe.string(), "--watch", "/Cat", "--input", script}),
      scratch);
  char first = 0;
  while (::read(reader, &first, 1) != 1 && game.running()) std::this_thread::sleep_for(5ms);
  ::close(reader);
  const SpawnedPounce::End end = game.wait();
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.err.find("could not be written (Broken pipe)"), std::string::npos) << end.err;
  std::ifstream analytics(data.path() / "analytics.jsonl");
  std::string text((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(R"("completed":true)"), std::string::npos) << text;
  EXPECT_TRUE(storedOnLeaving());
}

// Each game loads the store once and writes its own view back: a second one on the same folder
// is refused while the first runs, window or not, and welcome once it has gone.
TEST_F(RunningGame, ASecondGameOnTheSameDataFolderIsRefused) {
  SpawnedPounce first(play("--headless"), scratch);
  ASSERT_TRUE(first.waitForFile(store));
  for (const char* mode : {"--headless", "--offscreen"}) {
    SCOPED_TRACE(mode);
    const PounceRun second = runPounce(play(mode, {"--frames", "2"}), scratch, false);
    EXPECT_EQ(second.exitCode, 4);
    EXPECT_NE(second.err.find("data folder: [" + data.path().string() +
                              "] is in use by another game running on it"),
              std::string::npos)
        << second.err;
  }
  first.signal(SIGTERM);
  EXPECT_EQ(first.wait().exitCode, 128 + SIGTERM);
  EXPECT_EQ(runPounce(play("--headless", {"--frames", "2"}), scratch, false).exitCode, 0);
}

}  // namespace
}  // namespace pounce::testing

// Settings store costs: a read (every property get of the game), a write (every set), and the
// end-of-frame commit, with nothing pending and with a typical frame's writes.
#include "engine/platform/settings_store.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A store in a private temp folder holding the game's nine keys, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "pounce-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    store_ = pounce::SettingsStore::open(dir_ / pounce::kSettingsFileName).store;
    if (!store_) std::abort();
    store_->setInt("CurrentLevel", 3);
    store_->setFloat("totalCash", 1250.0f);
    store_->setInt("PowerPlayer", 2);
    store_->setInt("HealthPlayer", 1);
    store_->setInt("chestPercentage", 0);
    store_->setString("Music", "On");
    store_->setString("Sound", "On");
    store_->setString("vibration", "Off");
    store_->setString("OfflineTimer", "-8584035832854775808");
    store_->commit();
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  pounce::SettingsStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<pounce::SettingsStore> store_;
};

void BM_ReadInt(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("CurrentLevel", 0));
}
BENCHMARK(BM_ReadInt);

void BM_ReadSwitchText(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).getString("Music", "On") == "On");
}
BENCHMARK(BM_ReadSwitchText);

void BM_ReadAbsentKey(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).getFloat("neverWritten", 0.0f));
}
BENCHMARK(BM_ReadAbsentKey);

void BM_WriteFloat(benchmark::State& state) {
  BenchStore store;
  float cash = 0.0f;
  for (auto _ : state) (*store).setFloat("totalCash", cash += 1.0f);
}
BENCHMARK(BM_WriteFloat);

void BM_CommitNothingPending(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).commit());
}
BENCHMARK(BM_CommitNothingPending);

// A payout frame: a cash item lands and the upgrade shop refreshes, `range(0)` keys in all.
void BM_CommitFrameOfWrites(benchmark::State& state) {
  BenchStore store;
  const auto keys = static_cast<int>(state.range(0));
  float cash = 0.0f;
  for (auto _ : state) {
    (*store).setFloat("totalCash", cash += 1.0f);
    for (int i = 1; i < keys; ++i) (*store).setInt("key" + std::to_string(i), i);
    if (!(*store).commit()) state.SkipWithError("commit failed");
  }
}
BENCHMARK(BM_CommitFrameOfWrites)->Arg(1)->Arg(3)->Arg(10);

// What a start and a quit cost the store: open (check, read every row), one write, close (which
// syncs the commits). `range(0)` earlier runs have each left a commit in the log.
void BM_OpenWriteClose(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "pounce-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  const fs::path dir = pattern;
  const fs::path file = dir / pounce::kSettingsFileName;
  auto quit = [&](int run) {
    auto store = pounce::SettingsStore::open(file).store;
    if (!store) return false;
    store->setString("OfflineTimer", std::to_string(-8584035832854775808LL + run));
    return store->commit();
  };
  for (int run = 0; run < state.range(0); ++run) {
    if (!quit(run)) state.SkipWithError("an earlier run failed");
  }
  for (auto _ : state) {
    if (!quit(0)) state.SkipWithError("open, write or close failed");
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_OpenWriteClose)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace

// EventStream: JSON lines, one object per observable thing the game did.
// Each object gets "frame" and "time" from the stamp source before it reaches the sinks.
#pragma once

#include "engine/core/thread_owner.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace pounce {

class EventStream {
 public:
  using Sink = std::function<void(const std::string& line)>;
  /// Sees each event as an object, stamped, before the sinks get its line.
  using Observer = std::function<void(const nlohmann::ordered_json& event)>;
  struct Stamp {
    long long frame = 0;
    double time = 0.0;  ///< game time in seconds
  };

  /// Writes the object as one line to every sink, with "frame" and "time" first and the
  /// rest in the order given. Only on the owning thread; events posted from other threads go
  /// out first.
  void emit(const nlohmann::ordered_json& event);
  /// For texts that may come from any thread (log lines): emitted at once on the owning thread,
  /// kept from any other until the owner's next emit or flushPosted(), stamped then.
  void post(nlohmann::ordered_json event);
  /// Emits what other threads posted; the frame loop calls it as each frame begins.
  void flushPosted();
  void addSink(Sink sink) {
    owner_.check("an event sink was added");
    sinks_.push_back(std::move(sink));
  }
  /// Returns a number for removeObserver, which an observer that goes before the stream calls
  /// (not from inside an observer).
  int addObserver(Observer observer) {
    owner_.check("an event observer was added");
    observers_.push_back({nextObserver_, std::move(observer)});
    return nextObserver_++;
  }
  void removeObserver(int id) {
    owner_.check("an event observer was removed");
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
  }
  void clearSinks() {
    owner_.check("the event sinks were cleared");
    sinks_.clear();
    observers_.clear();
  }
  void setStampSource(std::function<Stamp()> source) { stamp_ = std::move(source); }
  [[nodiscard]] bool hasSinks() const noexcept { return !sinks_.empty() || !observers_.empty(); }
  /// The thread that may emit: the one that made the stream, unless its services are handed
  /// over (ServicesHandover).
  [[nodiscard]] ThreadOwner& owner() noexcept { return owner_; }

 private:
  void write(const nlohmann::ordered_json& event);

  std::vector<Sink> sinks_;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 0;
  std::function<Stamp()> stamp_;
  ThreadOwner owner_;
  std::mutex postedMutex_;
  std::vector<nlohmann::ordered_json> posted_;
  std::atomic<bool> anyPosted_{false};
};

}  // namespace pounce

// EventStream: JSON lines, one object per observable thing the game did.
// Each object gets "frame" and "time" from the stamp source before it reaches the sinks.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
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
  /// rest in the order given.
  void emit(const nlohmann::ordered_json& event);
  void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  /// Returns a number for removeObserver, which an observer that goes before the stream calls
  /// (not from inside an observer).
  int addObserver(Observer observer) {
    observers_.push_back({nextObserver_, std::move(observer)});
    return nextObserver_++;
  }
  void removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
  }
  void clearSinks() {
    sinks_.clear();
    observers_.clear();
  }
  void setStampSource(std::function<Stamp()> source) { stamp_ = std::move(source); }
  [[nodiscard]] bool hasSinks() const noexcept { return !sinks_.empty() || !observers_.empty(); }

 private:
  std::vector<Sink> sinks_;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 0;
  std::function<Stamp()> stamp_;
};

}  // namespace pounce

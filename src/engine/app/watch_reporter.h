// WatchReporter: traces chosen nodes into the event stream, for level makers and tests.
// Each watched name is a node path ("/Cat") or a component type name ("CatController", the
// first node that carries one, shown or hidden). Every `every` frames, at the frame's end, each
// one found gives {"type":"watch","node","position","yaw","active"[,"state"]}. A frame is traced
// once, even when the quit runs its end again.
#pragma once

#include "engine/core/system.h"

#include <string>
#include <vector>

namespace pounce {

class Services;

class WatchReporter : public System {
 public:
  /// `every` is at least 1; `services` must outlive the reporter.
  WatchReporter(Services& services, std::vector<std::string> watched, int every);
  void endFrame(Scene& scene, double dt) override;
  /// The first watched name that names nothing in `scene`, with what it was taken for; empty
  /// when every name is found.
  [[nodiscard]] std::string unfound(const Scene& scene) const;

 private:
  Services& services_;
  std::vector<std::string> watched_;
  int every_;
  long long lastTraced_ = -1;  // the frame count last traced
};

}  // namespace pounce

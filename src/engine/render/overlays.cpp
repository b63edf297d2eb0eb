#include "engine/render/painter2d.h"

#include <algorithm>

namespace pounce {

int Overlays::add(Step step, int order) {
  const int id = nextId_++;
  // Keep the list sorted: after every entry of the same or lower order.
  auto at = std::upper_bound(steps_.begin(), steps_.end(), order,
                             [](int o, const Entry& e) { return o < e.order; });
  steps_.insert(at, Entry{id, order, std::move(step)});
  return id;
}

void Overlays::remove(int id) {
  std::erase_if(steps_, [id](const Entry& e) { return e.id == id; });
}

void Overlays::drawAll(Painter2D& painter) const {
  // A step may add or remove steps; walk a copy so the list can change under us.
  const std::vector<Entry> now = steps_;
  for (const Entry& e : now) e.step(painter);
}

}  // namespace pounce

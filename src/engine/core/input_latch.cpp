/*
 * Queues edges in groups: writers fill the newest at the back while the reader takes the oldest
 * from the front, one a turn, and the two oldest merge once the queue is over its limit.
 */
#include "engine/core/input_latch.h"

namespace pounce {

InputEdges& InputLatch::groupFor(bool startsNew, bool held, glm::vec2 at) {
  if (groups_.empty() || startsNew) {
    groups_.emplace_back();
    // Must come before the reference below is taken, as erasing from a deque can invalidate it.
    dropExcess();
  }
  InputEdges& group = groups_.back();
  group.held = held;
  group.position = at;
  return group;
}

void InputLatch::press(glm::vec2 at) {
  // Press, release, press makes two groups, down with up and then down alone; a group with only
  // keys takes the press in.
  const bool afterEdge = !groups_.empty() && (groups_.back().down || groups_.back().up);
  groupFor(afterEdge, true, at).down = true;
}

void InputLatch::release(glm::vec2 at) {
  groupFor(false, false, at).up = true;
}

void InputLatch::move(glm::vec2 at) {
  if (!groups_.empty()) groups_.back().position = at;
}

void InputLatch::keyDown(const std::string& key, bool pointerHeld, glm::vec2 at) {
  const bool again = !groups_.empty() && groups_.back().pressed.count(key) > 0;
  groupFor(again, pointerHeld, at).pressed.insert(key);
}

void InputLatch::turnDone() {
  if (!groups_.empty()) groups_.pop_front();
}

void InputLatch::dropExcess() {
  // The two oldest become one: their edges and keys stay, only their order within is lost.
  while (groups_.size() > MaxGroups) {
    InputEdges& older = groups_[0];
    const InputEdges& newer = groups_[1];
    older.down = older.down || newer.down;
    older.up = older.up || newer.up;
    older.held = newer.held;
    older.position = newer.position;
    older.pressed.insert(newer.pressed.begin(), newer.pressed.end());
    groups_.erase(groups_.begin() + 1);
  }
}

}  // namespace pounce

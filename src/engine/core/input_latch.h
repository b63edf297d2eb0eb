// InputLatch: the pointer and key edges one reader (the frame, or the fixed step) has yet to
// see. Edges wait in groups until the reader has had a turn with them, so a press and release
// inside one frame, or between two fixed steps, are each seen once and in their order.
#pragma once

#include <glm/vec2.hpp>

#include <deque>
#include <set>
#include <string>

namespace pounce {

/// What a reader sees in one turn: the edges of one group and the pointer as it was after them.
struct InputEdges {
  bool down = false;  ///< the pointer went down
  bool up = false;    ///< the pointer went up (after going down, when both are set)
  bool held = false;  ///< the pointer was down after these edges
  glm::vec2 position{0.0f};
  std::set<std::string> pressed;  ///< keys that went down
};

class InputLatch {
 public:
  /// Most groups kept for a reader that has no turns (the fixed steps during a pause); beyond
  /// it the two oldest are merged, keeping their edges but not their order.
  static constexpr std::size_t MaxGroups = 8;

  void press(glm::vec2 at);
  void release(glm::vec2 at);
  void move(glm::vec2 at);
  void keyDown(const std::string& key, bool pointerHeld, glm::vec2 at);

  /// The oldest group not yet seen; none: no edges, with the pointer's current state.
  [[nodiscard]] const InputEdges* front() const noexcept {
    return groups_.empty() ? nullptr : &groups_.front();
  }
  /// The reader's turn is over: its group is dropped.
  void turnDone();

 private:
  // A new press after a release (or a key pressed twice) starts a group of its own.
  InputEdges& groupFor(bool startsNew, bool held, glm::vec2 at);
  void dropExcess();

  std::deque<InputEdges> groups_;
};

}  // namespace pounce

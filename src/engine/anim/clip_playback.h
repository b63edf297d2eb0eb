// ClipPlayback: one pass of playback over a clip, from the moment a state (or a legacy
// animation) is entered. It counts time without wrapping, so normalized time keeps growing
// past 1, and it finds the events that an advance passes, once per pass and loop.
#pragma once

#include "engine/anim/animation_clip.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace pounce {

class Node;

struct ClipPlayback {
  double time = 0.0;  ///< seconds of clip time since entry, not wrapped
  bool fresh = true;  ///< not advanced since entry: the next advance covers time 0 itself

  void restart() noexcept {
    time = 0.0;
    fresh = true;
  }
  /// Moves by `delta` clip seconds and appends the events passed, in order: those in
  /// (old time, new time], or [0, new time] on the first advance after entry, repeated for each
  /// loop of a looping clip. A non-looping clip has events only in its first pass. A delta of 0
  /// or less passes nothing (a negative one moves back, not below 0).
  void advance(const AnimationClip* clip, double length, bool loop, double delta,
               std::vector<const ClipEvent*>& passed);
  /// Where in the clip the pose is sampled: wrapped when looping, held at the end otherwise.
  [[nodiscard]] float clipTime(double length, bool loop) const noexcept;
};

/// Calls the event's method, with its argument, on every live component of `node` that has a
/// method of that name, in component order. When none has it, or a call fails (a wrong
/// argument), one warning per event names the node, the types and the method; `warned`
/// remembers the events already reported.
void dispatchClipEvent(Node& node, const AnimationClip& clip, const ClipEvent& event,
                       std::unordered_set<const ClipEvent*>& warned);

}  // namespace pounce

// Work that overlaps at start-up: pieces that need nothing of each other run on threads of
// their own beside the caller's. Only the time they take changes: on a target without threads
// (the web build) the same pieces run one after another, in the order given, on this thread.
#pragma once

#include <functional>
#include <initializer_list>

namespace pounce {

/// Runs each of `beside` on a thread of its own while `here` runs on the calling thread (the
/// one with the GL context, say); returns once all are done.
void runAlongside(std::initializer_list<std::function<void()>> beside,
                  const std::function<void()>& here);

}  // namespace pounce

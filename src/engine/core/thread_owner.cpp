/*
 * Turns use from a thread that is not the owner into a contract failure whose message starts with
 * `what` and tells how to hand over.
 */
#include "engine/core/thread_owner.h"

#include "engine/core/contract.h"

#include <fmt/format.h>

namespace pounce {

void ThreadOwner::check(std::string_view what) const noexcept {
  POUNCE_EXPECT(isCurrent(),
                fmt::format("core: {} on a thread that does not own it; use it from the thread "
                            "that made it (the main thread), or hand it over first with "
                            "ServicesHandover on the thread that takes it",
                            what));
}

}  // namespace pounce

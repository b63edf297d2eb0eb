// The cat walked back past the living room bookshelf's upright edge at 144 fps: short steps
// along an edge it touched once held it there for good, where a 60 fps frame's slid on.
#include "house/house_run.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

TEST_F(HouseRun, TheCatWalksOnPastTheBookshelfsEdgeAtEveryRate) {
  // The first round of the break-things level, backing along the shelf at the end.
  const std::string script = at(0.3, press(kPlay)) + at(0.6, "stick 0 -1") +
                             at(2.0, "stick 0.4 1") + at(4.2, "stick -1 1") +
                             at(6.6, "stick 0 -1") + at(8.3, "quit");
  for (const char* fps : {"30", "60", "144"}) {
    const PounceRun run =
        play(script, {"--level", "6", "--fps", fps, "--watch", "/Cat", "--watch-every", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto watched = run.of("watch");
    ASSERT_FALSE(watched.empty());
    // Backing from the far corner (z 3.5) toward the room's middle, past the shelf's end.
    EXPECT_LT(watched.back()["position"][2].get<float>(), 1.5f) << fps << " fps";
  }
}

}  // namespace
}  // namespace pounce::testing

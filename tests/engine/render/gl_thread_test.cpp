// GL is used only on the thread that made the context current: other threads see no live
// context (GPU objects they drop are not freed through it), and drawing there aborts where
// contracts are checked.
#include "engine/core/contract.h"
#include "engine/render/gl_context.h"

#include "engine/core/scene_fixture.h"
#include "offscreen_gl.h"

#include <gtest/gtest.h>

#include <thread>

namespace pounce {
namespace {

struct GlThread : ::testing::Test {
  testing::OffscreenGl gl;
  testing::SceneFixture f;
  void SetUp() override { f.services.provide<Screen>(&gl.screen); }
};

TEST_F(GlThread, OnlyTheContextsThreadSeesItLive) {
  EXPECT_TRUE(gl::contextLive());
  bool elsewhere = true;
  std::thread other([&] { elsewhere = gl::contextLive(); });
  other.join();
  EXPECT_FALSE(elsewhere);
}

TEST_F(GlThread, DrawingOnAnotherThreadAborts) {
  if (!contract::kChecked) GTEST_SKIP() << "contracts are checked in debug and sanitizer builds";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        std::thread other([&] { gl.renderer->render(*f.scene); });
        other.join();
      },
      "render: the renderer drew a scene on a thread without the GL context; draw and free GPU "
      "objects on the thread that made the window");
}

}  // namespace
}  // namespace pounce

#include "engine/app/engine_services.h"
#include "engine/app/frame_loop.h"
#include "engine/ui/canvas.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

struct WindowSizeTest : ::testing::Test {
  testing::TempFolder data;
  FrameLoop loop{[](Scene& scene, int) {
    auto& canvas = scene.createNode("UI").addComponent<Canvas>();
    canvas.matchWidthOrHeight = 0.0f;
    return true;
  }};
  std::unique_ptr<EngineServices> engine;

  WindowSizeTest() {
    EngineSetup setup;
    setup.dataDir = data.path();
    WindowOptions window;
    window.offscreen = true;
    window.samples = 0;
    setup.window = window;
    std::string error;
    engine = EngineServices::create(loop, setup, error);
    EXPECT_TRUE(engine) << error;
  }
  ~WindowSizeTest() override {
    loop.unload();
    engine.reset();
  }
};

// A size the window takes at once (fullscreen, a resize by the program) used to be read before
// its own size event, which then reported no change: the game kept laying out for the old size.
TEST_F(WindowSizeTest, TheInterfaceIsLaidOutForTheWindowsNewSize) {
  ASSERT_TRUE(engine);
  ASSERT_TRUE(loop.load(0));
  engine->pumpWindow();
  loop.frame(1.0 / 60);
  ASSERT_EQ(engine->screen().size(), glm::vec2(540, 960));

  engine->window()->resize(1280, 720);
  const WindowEvents events = engine->pumpWindow();
  EXPECT_TRUE(events.resized);
  EXPECT_EQ(engine->screen().size(), glm::vec2(1280, 720));
  loop.frame(1.0 / 60);
  const Canvas& canvas = *loop.scene()->findComponent<Canvas>();
  EXPECT_EQ(canvas.screenSize(), glm::vec2(1280, 720));
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1280.0f / 1080.0f);

  EXPECT_FALSE(engine->pumpWindow().resized) << "reported once";
}

}  // namespace
}  // namespace pounce

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "loopback_fixture.h"

namespace pounce::testing {
namespace {

struct AudioSourceTest : LoopbackTest {
  Services services;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(services);
  Node& node = scene->createNode("Speaker");
  AudioSource& source = node.addComponent<AudioSource>();
  void SetUp() override {
    LoopbackTest::SetUp();
    source.playOnAwake = false;
    source.sceneClip = tone(1.0);
    scene->wake();
  }
  void TearDown() override { scene.reset(); }
};

TEST_F(AudioSourceTest, HidingPausesAndShowingGoesOnWhereItWas) {
  source.play();
  advance(0.3);
  ASSERT_TRUE(source.isPlaying());
  node.setActive(false);
  advance(0.9);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(device->lastRenderedPeak(), 0.0f) << "a hidden source is silent";
  node.setActive(true);
  advance(0.5);
  EXPECT_TRUE(source.isPlaying()) << "0.8 s of the clip have played, not 1.2";
  advance(0.3);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, AHiddenOrSwitchedOffSourceDoesNotStart) {
  node.setActive(false);
  source.play();
  advance(0.1);
  EXPECT_FALSE(source.isPlaying());
  node.setActive(true);
  source.setEnabled(false);
  source.play();
  advance(0.1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysTheSceneClipWhenEnabled) {
  Node& other = scene->createNode("Radio");
  other.setActive(false);
  auto& radio = other.addComponent<AudioSource>();
  radio.sceneClip = tone(0.5);
  other.setActive(true);
  advance(0.1);
  EXPECT_TRUE(radio.isPlaying());
}

}  // namespace
}  // namespace pounce::testing

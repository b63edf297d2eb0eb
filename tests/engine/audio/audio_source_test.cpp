/*
 * Drives audio sources on scene nodes against a loopback device and checks when they play and
 * where they are heard. Most tests change a node or source, render a stretch of time with
 * advance() and then ask whether the clip still plays. The last one adds an audio system, which
 * carries node positions over to the voices and the listener, and measures the balance of the two
 * channels. The scene has to be gone before the services and the system its components use.
 */
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "loopback_fixture.h"

namespace pounce::testing {
namespace {

// The members depend on each other in order: the scene uses the services, and the node and source
// are references into the scene. They are no longer valid once the scene is reset.
struct AudioSourceTest : LoopbackTest {
  Services services;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(services);
  Node& node = scene->createNode("Speaker");
  AudioSource& source = node.addComponent<AudioSource>();
  void SetUp() override {
    LoopbackTest::SetUp();
    // Must be off before the scene wakes, or waking would start the clip and each test would begin
    // with a playing source.
    source.playOnAwake = false;
    source.sceneClip = tone(1.0);
    scene->wake();
  }
  void TearDown() override { scene.reset(); }
};

// The clip lasts 1 s. It plays for 0.3 s, is held for 0.9 s while hidden, and plays 0.5 s more,
// which makes 0.8 s. The last 0.3 s take it past its end. Had it run on while hidden, it would
// have ended after 0.7 s of that time.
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
  // The node is shown again first, so that the disabled source is the only thing left to prevent
  // playing.
  node.setActive(true);
  source.setEnabled(false);
  source.play();
  advance(0.1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysTheSceneClipWhenEnabled) {
  Node& other = scene->createNode("Radio");
  // Hidden while it is set up, so the clip is in place by the time the node is shown and the
  // source starts by itself.
  other.setActive(false);
  auto& radio = other.addComponent<AudioSource>();
  radio.sceneClip = tone(0.5);
  other.setActive(true);
  advance(0.1);
  EXPECT_TRUE(radio.isPlaying());
}

TEST_F(AudioSourceTest, TheSystemKeepsPositionalSourcesAndTheFirstListenerWhereTheirNodesAre) {
  AudioSystem system(*device);
  // Provided before the listeners and the new source are created, so that they can find the
  // system.
  services.provide(&system);
  Node& ears = scene->createNode("Ears");
  ears.addComponent<AudioListener>();
  Node& spare = scene->createNode("SpareEars");
  spare.setPosition({100, 0, 0});
  spare.addComponent<AudioListener>();
  Node& speaker = scene->createNode("Positional");
  auto& positional = speaker.addComponent<AudioSource>();
  positional.setClip(tone(1.0));
  positional.setLoop(true);
  positional.setSpatialBlend(1.0f);
  positional.setMinDistance(4.0f);
  auto frames = [&] {
    // Each new position is followed by three frames before the channels are measured.
    for (int i = 0; i < 3; ++i) system.endFrame(*scene, kFrame);
    const float left = channelPower(*device, 0), right = channelPower(*device, 1);
    // Dividing by the sum takes the loudness out, so results at different distances can be
    // compared. In silence this is 0 / 0, which is why the last call ignores the result.
    return (right - left) / (right + left);  // -1 all on the left .. 1 all on the right
  };
  speaker.setPosition({3, 0, 0});
  positional.play();
  const float atPlus = frames();
  speaker.setPosition({-3, 0, 0});
  const float atMinus = frames();
  ASSERT_GT(std::abs(atPlus), 0.6f);
  EXPECT_NEAR(atMinus, -atPlus, 0.05f) << "the voice followed its node";

  // With the ears at -6 and the speaker at -3 the sound is again 3 to the right, as in the first
  // measurement.
  ears.setPosition({-6, 0, 0});
  EXPECT_NEAR(frames(), atPlus, 0.05f) << "the first listener followed its node";
  // Once the first listener is hidden the spare one at 100 takes over. From there the speaker at
  // -3 lies to the left, as in the second measurement.
  ears.setActive(false);
  EXPECT_NEAR(frames(), atMinus, 0.05f) << "the spare listener, far on the right, hears";
  scene->destroy(speaker);
  // destroy() is followed by this call to take the node out of the scene before the next frames
  // are rendered.
  scene->removeDestroyed();
  frames();
  EXPECT_EQ(device->lastRenderedPeak(), 0.0f);
  scene.reset();  // its sources sign off from the system before the system goes
}

}  // namespace
}  // namespace pounce::testing

#include "engine/render/particle_effect.h"

#include "engine/core/scene_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pounce {
namespace {

struct Effect : ::testing::Test {
  testing::SceneFixture f;
  ParticleEffect& make(bool playOnAwake, auto&& setUp) {
    Node& n = f.scene->createNode("Hit", nullptr);
    n.setActive(false);  // fields first, then it wakes as a copy of a template would
    auto& e = n.addComponent<ParticleEffect>();
    e.playOnAwake = playOnAwake;
    setUp(e);
    f.scene->wake();
    n.setActive(true);
    return e;
  }
};

TEST_F(Effect, PlaysWhenItWakesWithABurstAndARate) {
  auto& e = make(true, [](ParticleEffect& p) {
    p.burstCount = 7;
    p.rateOverTime = 30;
    p.duration = 0.5f;
    p.startLifetime = 2;
  });
  EXPECT_TRUE(e.isEmitting());
  EXPECT_EQ(e.particles().size(), 7u);
  f.stepFor(1.0);  // emits for half a second only
  EXPECT_FALSE(e.isEmitting());
  EXPECT_EQ(e.particles().size(), 7u + 15u);
  EXPECT_TRUE(e.isPlaying());
  f.stepFor(2.0);  // everything has lived out its two seconds
  EXPECT_TRUE(e.particles().empty());
  EXPECT_FALSE(e.isPlaying());
}

TEST_F(Effect, WaitsForPlayWhenNotPlayingOnAwake) {
  auto& e = make(false, [](ParticleEffect& p) { p.burstCount = 3; });
  f.stepFor(0.5);
  EXPECT_FALSE(e.isPlaying());
  e.play();
  EXPECT_EQ(e.particles().size(), 3u);
  // By name, as scene controls and scripted calls reach it.
  EXPECT_EQ(e.call("Stop"), "");
  EXPECT_FALSE(e.isEmitting());
}

TEST_F(Effect, StopEndsEmissionButLetsParticlesLive) {
  auto& e = make(true, [](ParticleEffect& p) {
    p.looping = true;
    p.rateOverTime = 60;
    p.startLifetime = 1;
  });
  f.stepFor(0.5);
  const std::size_t out = e.particles().size();
  EXPECT_GT(out, 20u);
  e.stop();
  f.step();
  EXPECT_LE(e.particles().size(), out);
  EXPECT_FALSE(e.particles().empty());
  f.stepFor(1.0);
  EXPECT_TRUE(e.particles().empty());
}

TEST_F(Effect, ParticlesMoveFadeAndFallOnGameTime) {
  auto& e = make(true, [](ParticleEffect& p) {
    p.burstCount = 20;
    p.rateOverTime = 0;
    p.spreadAngle = 0;  // straight up
    p.startSpeed = 4;
    p.gravity = 8;
    p.startLifetime = 1;
    p.startColor = {1, 0, 0, 1};
    p.endColor = {0, 0, 1, 0};
    p.startSize = 0.2f;
    p.endSize = 0.6f;
  });
  e.node().setPosition({0, 1, 0});  // moving the node moves new particles only
  f.step(0.25);
  const auto& p = e.particles().front();
  EXPECT_NEAR(p.position.y, 0.0f + 4 * 0.25f - 8 * 0.25f * 0.25f, 1e-4f);  // left from the origin
  EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(e.colorOf(p).r, 0.75f, 1e-4f);
  EXPECT_NEAR(e.colorOf(p).a, 0.75f, 1e-4f);
  EXPECT_NEAR(e.sizeOf(p), 0.3f, 1e-4f);
  // A paused game (time scale 0) holds every particle where it is.
  f.step(0.0);
  EXPECT_NEAR(e.particles().front().age, 0.25f, 1e-6f);
}

TEST_F(Effect, AnEffectSpreadsTheSameWayInEverySceneHoweverManyCameBefore) {
  const auto burst = [](ParticleEffect& p) {
    p.burstCount = 5;
    p.spreadAngle = 90;
    p.startSpeed = 3;
  };
  const auto spread = [](const ParticleEffect& e) {
    std::vector<glm::vec3> v;
    for (const auto& p : e.particles()) v.push_back(p.velocity);
    return v;
  };
  const std::vector<glm::vec3> first = spread(make(true, burst));
  make(true, burst);
  make(true, burst);
  EXPECT_NE(spread(make(true, burst)), first) << "effects of one scene differ from each other";
  // The next scene, as a level reached through Next: its first effect is the first one again.
  f.scene = std::make_unique<Scene>(f.services);
  EXPECT_EQ(spread(make(true, burst)), first);
}

}  // namespace
}  // namespace pounce

/*
 * Steps a set of world-space particles on game time. play() resets the emission counters and
 * releases the burst; each update() hands the frame's time to simulate(), which ages and moves the
 * live particles, drops the expired ones and asks emit() for what the rate owes. New particles
 * come only from emit(), which also holds the maxParticles limit. colorOf() and sizeOf() derive a
 * particle's look from its age, so none of it is stored.
 */
#include "engine/render/particle_effect.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace pounce {

void ParticleEffect::reflect(Reflector<ParticleEffect>& r) {
  r.field("playOnAwake", &ParticleEffect::playOnAwake)
      .field("looping", &ParticleEffect::looping)
      .field("duration", &ParticleEffect::duration)
      .range(0.0, 1.0e4)
      .field("rateOverTime", &ParticleEffect::rateOverTime)
      .range(0.0, 1.0e5)
      .field("burstCount", &ParticleEffect::burstCount)
      .range(0.0, 1.0e5)
      .field("startLifetime", &ParticleEffect::startLifetime)
      .range(0.0, 1.0e4)
      .field("startSpeed", &ParticleEffect::startSpeed)
      .field("startSize", &ParticleEffect::startSize)
      .range(0.0, 1.0e3)
      .field("endSize", &ParticleEffect::endSize)
      .range(0.0, 1.0e3)
      .field("spreadAngle", &ParticleEffect::spreadAngle)
      .range(0.0, 180.0)
      .field("gravity", &ParticleEffect::gravity)
      .field("startColor", &ParticleEffect::startColor)
      .field("endColor", &ParticleEffect::endColor)
      .field("additive", &ParticleEffect::additive)
      .field("maxParticles", &ParticleEffect::maxParticles)
      .range(0.0, 1.0e6)
      .method("Play", &ParticleEffect::play)
      .method("Stop", &ParticleEffect::stop)
      .method("Clear", &ParticleEffect::clear);
}

void ParticleEffect::awake() {
  // Its own generator, so effects never shift the game's random sequence; the scene's seeds
  // follow creation order, which a seeded run repeats.
  random_.reseed(scene().nextStreamSeed());
  if (playOnAwake) play();
}

// Particles from an earlier play stay alive and count against maxParticles, so a replay adds to
// them.
void ParticleEffect::play() {
  emitting_ = true;
  elapsed_ = 0.0f;
  emitted_ = 0;
  emit(burstCount);
}

void ParticleEffect::stop() {
  emitting_ = false;
}

void ParticleEffect::update() {
  simulate(float(services().time.deltaTime));
}

void ParticleEffect::emit(int count) {
  const glm::vec3 origin = node().position();
  const glm::quat turn = node().rotation();
  // An angle of 0 gives cosMax 1, so y stays 1 and s 0: straight along the node's +y. At 180
  // cosMax is -1 and the cap becomes the whole sphere.
  const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    // A direction uniform over the cap of the cone around +y.
    const float y = 1.0f - random_.value() * (1.0f - cosMax);
    const float a = random_.value() * glm::two_pi<float>();
    const float s = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const glm::vec3 dir = turn * glm::vec3(s * std::cos(a), y, s * std::sin(a));
    // The floor on lifetime keeps the division in colorOf() and sizeOf() away from zero.
    particles_.push_back(
        Particle{origin, dir * startSpeed, 0.0f, std::max(startLifetime, 1.0e-3f)});
  }
}

void ParticleEffect::simulate(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) return;
  // Emission counts from the start of the play, so rounding never loses or gains particles.
  float step = dt;
  while (step > 0.0f && emitting_) {
    // A step that crosses the end is split there. With duration 1, rate 20, elapsed 0.9 and dt
    // 0.3, the first part of 0.1 brings due to 20; a looping effect then restarts and the other
    // 0.2 gives 4.
    const float part = std::min(step, std::max(duration - elapsed_, 0.0f));
    elapsed_ += part;
    step -= part;
    const int due = int(std::floor(rateOverTime * std::min(elapsed_, duration) + 1.0e-3f));
    emit(due - emitted_);
    // Counts what was due, not what fitted: particles refused at maxParticles are not made up
    // later.
    emitted_ = due;
    if (elapsed_ >= duration - 1.0e-6f) {
      // A zero duration must stop even when looping, since part would stay 0 and the while loop
      // would never end.
      if (!looping || duration <= 0.0f) {
        emitting_ = false;
      } else {
        elapsed_ = 0.0f;
        emitted_ = 0;
        emit(burstCount);
      }
    }
  }
}

glm::vec4 ParticleEffect::colorOf(const Particle& p) const noexcept {
  return glm::mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleEffect::sizeOf(const Particle& p) const noexcept {
  return glm::mix(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace pounce

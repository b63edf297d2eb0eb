// ParticleEffect: a spray of small soft dots (sparks, dust, hearts of colour), simulated in
// world space on game time in the component's update, drawn by the renderer as camera-facing
// billboards. Simulation needs no GL, so effects behave the same headless.
//
// Particles leave the node's position along its +y, spread inside a cone of `spreadAngle`
// degrees (180: every direction), at `startSpeed`, fall with `gravity`, and fade from
// `startColor` to `endColor` and `startSize` to `endSize` over their `startLifetime`.
// A play emits `burstCount` at once and `rateOverTime` per second for `duration` seconds
// (again and again when `looping`). An effect with `playOnAwake` plays as soon as it wakes, so
// a copy made from a template starts by itself. stop() ends the emission; the particles
// already out live their lives.
#pragma once

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace pounce {

class ParticleEffect : public Component {
  POUNCE_COMPONENT(ParticleEffect)

 public:
  static void reflect(Reflector<ParticleEffect>& r);

  bool playOnAwake = true;
  bool looping = false;
  float duration = 1.0f;       ///< seconds of emission per play
  float rateOverTime = 20.0f;  ///< particles per second while emitting
  int burstCount = 0;          ///< particles at once when a play (or loop) begins
  float startLifetime = 1.0f;  ///< seconds
  float startSpeed = 2.0f;     ///< metres per second
  float startSize = 0.2f;      ///< metres across
  float endSize = 0.2f;        ///< metres across at the end of life
  float spreadAngle = 30.0f;   ///< cone around +y, degrees 0..180
  float gravity = 0.0f;        ///< metres per second squared, downward
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool additive = false;  ///< adds light instead of covering (sparks, glows)
  int maxParticles = 500;

  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
  };

  /// Starts emitting from the beginning (a burst, then the rate).
  void play();
  /// Ends the emission; live particles carry on.
  void stop();
  /// Removes every live particle at once.
  void clear() { particles_.clear(); }

  [[nodiscard]] bool isEmitting() const noexcept { return emitting_; }
  /// Emitting, or particles still alive.
  [[nodiscard]] bool isPlaying() const noexcept { return emitting_ || !particles_.empty(); }
  [[nodiscard]] const std::vector<Particle>& particles() const noexcept { return particles_; }
  /// A particle's colour and size now, from its age.
  [[nodiscard]] glm::vec4 colorOf(const Particle& p) const noexcept;
  [[nodiscard]] float sizeOf(const Particle& p) const noexcept;

  /// Moves the effect on by `dt` game seconds (update() does this every frame).
  void simulate(float dt);

  void awake() override;
  void update() override;

 private:
  void emit(int count);

  std::vector<Particle> particles_;
  Random random_;
  bool emitting_ = false;
  float elapsed_ = 0.0f;  // seconds into the current play or loop
  int emitted_ = 0;       // particles the rate has given in the current play or loop
};

}  // namespace pounce

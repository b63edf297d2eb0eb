// TweenSystem: makes tweens and sequences and advances them in the frame's tween phase, by the
// frame's game time. It provides itself as a service (services().find<TweenSystem>()) when made;
// like every system it must outlive the frame loop it is added to. A tween starts counting in
// the frame it is made (or played, or restarted) and is first advanced in the frame after, so it
// ends on the first frame whose game time reaches its start + delay + loops.
#pragma once

#include "engine/core/services.h"
#include "engine/core/system.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace pounce {

class Node;

class TweenSystem final : public System {
 public:
  /// Provides itself to `services`, which it reads the frame counter from.
  explicit TweenSystem(Services& services);
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;
  ~TweenSystem() override;

  // Node tweens; each ends quietly once its node is destroyed. `seconds` is game time per loop.
  /// The node's world position to `to`.
  TweenPtr move(Node& node, const glm::vec3& to, double seconds);
  /// The node's position under its parent to `to`.
  TweenPtr localMove(Node& node, const glm::vec3& to, double seconds);
  /// The node's world rotation to `to` (Euler degrees, or a quaternion), the short way round.
  TweenPtr rotate(Node& node, const glm::vec3& toEulerDegrees, double seconds);
  TweenPtr rotate(Node& node, const glm::quat& to, double seconds);
  /// The node's rotation under its parent to `to`, the short way round.
  TweenPtr localRotate(Node& node, const glm::vec3& toEulerDegrees, double seconds);
  TweenPtr localRotate(Node& node, const glm::quat& to, double seconds);
  /// The node's local scale to `to`.
  TweenPtr scale(Node& node, const glm::vec3& to, double seconds);

  // Value tweens through a getter and a setter (interface rectangles and the like). The getter
  // is read once, when the tween begins; link the tween to the object the two reach into.
  TweenPtr to(std::function<float()> get, std::function<void(const float&)> set, float end,
              double seconds);
  TweenPtr to(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
              const glm::vec3& end, double seconds);

  /// An empty sequence, playing (it begins in the tween phase of this frame).
  SequencePtr sequence();

  /// Ends every tween at once; none calls back.
  void killAll();
  /// Top-level tweens and sequences playing or paused (not those inside sequences).
  [[nodiscard]] std::size_t count() const noexcept;
  /// The frame being played (the frame counter of the services).
  [[nodiscard]] long long frame() const noexcept { return services_->time.frameCount; }
  /// While a tween calls back: game seconds from its event to the frame's time (else 0).
  [[nodiscard]] double lag() const noexcept { return lag_; }

  /// Advances every top-level tween by `dt`; tweens made meanwhile join the same pass.
  void animate(Scene& scene, double dt) override;
  void sceneUnloading(Scene& scene) override;

 private:
  friend class Tween;
  /// Sets lag() for the span of a callback.
  struct LagScope {
    LagScope(TweenSystem& system, double lag) : system_(system), saved_(system.lag_) {
      system.lag_ = lag;
    }
    ~LagScope() { system_.lag_ = saved_; }
    LagScope(const LagScope&) = delete;
    LagScope& operator=(const LagScope&) = delete;
    TweenSystem& system_;
    double saved_;
  };
  void enlist(const TweenPtr& tween);
  TweenPtr add(TweenPtr tween, const Tracked* link);

  Services* services_;
  std::vector<TweenPtr> tweens_;
  double lag_ = 0.0;
};

}  // namespace pounce

// Animation: the legacy player of one clip, for props that simply play when switched on (the toy
// car, the door). It plays from the clip's start every time it is enabled and stops where it is
// when disabled; a non-looping clip ends on its last pose.
#pragma once

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_playback.h"
#include "engine/anim/pose_channels.h"
#include "engine/core/reflect.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace pounce {

class Animation final : public AnimatedComponent {
  POUNCE_COMPONENT(Animation)

 public:
  static void reflect(Reflector<Animation>& r);

  /// The clip: a clip file in the assets folder, or written inline in the scene.
  std::shared_ptr<AnimationClip> clip;

  /// Enabled with a clip that loops or has not reached its end.
  [[nodiscard]] bool isPlaying() const noexcept;
  /// Seconds played since it was last enabled (not wrapped).
  [[nodiscard]] double time() const noexcept { return clock_.time; }

  void advance(double dt) override;

 protected:
  void restart() override { clock_.restart(); }

 private:
  ClipPlayback clock_;
  PoseChannels pose_;
  const AnimationClip* boundClip_ = nullptr;
  int binding_ = -1;
  std::vector<const ClipEvent*> passed_;
  std::unordered_set<const ClipEvent*> warnedEvents_;
};

}  // namespace pounce

#include "engine/anim/animation.h"

namespace pounce {

void Animation::reflect(Reflector<Animation>& r) {
  r.field("clip", &Animation::clip);
}

bool Animation::isPlaying() const noexcept {
  return clip && isActiveAndEnabled() && (clip->loop || clock_.time < clip->length);
}

void Animation::advance(double dt) {
  if (!clip) {
    return;
  }
  const std::shared_ptr<AnimationClip> keep = clip;  // an event may replace the clip
  if (boundClip_ != clip.get()) {
    pose_.clear();
    warnedEvents_.clear();
    boundClip_ = clip.get();
    binding_ = pose_.bind(*clip, node());
  }
  // A finished clip has written its last pose already; leave the nodes to others.
  const bool finished = !clip->loop && clock_.time >= clip->length && !clock_.fresh;
  passed_.clear();
  clock_.advance(clip.get(), clip->length, clip->loop, dt, passed_);
  if (finished) {
    return;
  }
  pose_.sample(binding_, clock_.clipTime(clip->length, clip->loop), 0);
  pose_.write(0.0f);
  if (passed_.empty()) {
    return;
  }
  const std::vector<const ClipEvent*> events = passed_;
  for (const ClipEvent* e : events) {
    if (!isActiveAndEnabled()) {
      break;
    }
    dispatchClipEvent(node(), *keep, *e, warnedEvents_);
  }
}

}  // namespace pounce

// Any bytes as an animation clip file: a clip with a finite positive length, tracks whose keys
// rise strictly and sample to finite poses, and events in order within the clip; or an error.
#include "engine/anim/anim.h"
#include "engine/scene/asset_library.h"
#include "fuzz_folder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pounce;
  static const fuzz::FuzzFolder folder("clip");
  folder.write("clip.json", fuzz::bytesOf(data, size));
  AssetLibrary assets;  // fresh each time: it keeps what it loaded
  assets.setRoot(folder.dir());
  registerAnimationAssets(assets);  // as the app registers them
  std::string error;
  const auto clip = assets.load<AnimationClip>("clip.json", error);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!std::isfinite(clip->length) || clip->length <= 0) std::abort();
  for (const ClipTrack& track : clip->tracks) {
    if (track.times.empty()) std::abort();
    for (std::size_t i = 1; i < track.times.size(); ++i) {
      if (!(track.times[i] > track.times[i - 1])) std::abort();
    }
    for (const float t : {-1.0f, 0.0f, clip->length * 0.37f, clip->length, clip->length * 2}) {
      if (track.property == TrackProperty::Rotation ? !finite(track.sampleRotation(t))
                                                    : !finite(track.sampleVector(t)))
        std::abort();
    }
  }
  for (std::size_t i = 0; i < clip->events.size(); ++i) {
    const float t = clip->events[i].time;
    if (!(t >= 0 && t <= clip->length) || (i > 0 && t < clip->events[i - 1].time)) std::abort();
  }
  return 0;
}

// Any bytes as an animator controller file beside a good clip and a clip made of the same bytes:
// a controller whose states, transitions and parameters all point inside it, or an error.
#include "engine/anim/anim.h"
#include "engine/anim/clip_playback.h"
#include "engine/scene/asset_library.h"
#include "fuzz_folder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::string_view kWalkClip =
    R"({"loop": true, "tracks": [{"path": "Leg", "property": "position",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}],
        "events": [{"time": 0.5, "method": "Step"}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pounce;
  static const fuzz::FuzzFolder folder("controller");
  static const bool walkWritten = !folder.write("clips/walk.json", kWalkClip).empty();
  (void)walkWritten;
  for (const char* name : {"cat.json", "clips/self.json"})
    folder.write(name, fuzz::bytesOf(data, size));
  AssetLibrary assets;  // fresh each time: it keeps what it loaded
  assets.setRoot(folder.dir());
  registerAnimationAssets(assets);  // as the app registers them
  std::string error;
  const auto controller = assets.load<AnimatorController>("cat.json", error);
  if (!controller) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto states = static_cast<int>(controller->states.size());
  const auto parameters = static_cast<int>(controller->parameters.size());
  const auto sane = [](float v) { return std::isfinite(v); };
  if (controller->defaultState < 0 || controller->defaultState >= states) std::abort();
  if (!sane(controller->speed)) std::abort();
  auto checkTransitions = [&](const std::vector<AnimatorTransition>& transitions) {
    for (const AnimatorTransition& t : transitions) {
      if (t.to < 0 || t.to >= states || !sane(t.duration) || t.duration < 0) std::abort();
      if (t.exitTime && !sane(*t.exitTime)) std::abort();
    }
  };
  checkTransitions(controller->anyStateTransitions);
  for (const AnimatorState& s : controller->states) {
    if (!sane(s.speed) || s.speedParameter < -1 || s.speedParameter >= parameters) std::abort();
    if (!std::isfinite(s.length()) || s.length() <= 0) std::abort();
    checkTransitions(s.transitions);
    // A long frame at the state's own speed: its events stay within three passes' worth.
    ClipPlayback playback;
    std::vector<const ClipEvent*> passed;
    playback.advance(s.clip.get(), s.length(), s.loop, 0.1 * controller->speed * s.speed, passed);
    if (passed.size() > 3 * (s.clip ? s.clip->events.size() : 0)) std::abort();
  }
  return 0;
}

// AudioSource: a component that plays a clip through its own voice, at its node's position
// when positional. AudioSystem (below) advances the device with game time and keeps
// positional voices and the listener where their nodes are.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/system.h"

#include <memory>
#include <vector>

namespace pounce {

class AudioDevice;

class AudioSource : public Component {
  POUNCE_COMPONENT(AudioSource)
 public:
  void setClip(std::shared_ptr<AudioClip> clip);
  [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const noexcept { return voice_.clip(); }
  void setVolume(float v) { voice_.setVolume(volume = v); }
  void setPitch(float p) { voice_.setPitch(pitch = p); }
  void setLoop(bool l) { voice_.setLoop(loop = l); }
  void setSpatialBlend(float b) { voice_.setSpatialBlend(spatialBlend = b); }
  void setMinDistance(float d) { voice_.setMinDistance(minDistance = d); }
  void setMute(bool m) { voice_.setMute(mute = m); }
  void setBus(AudioBus b) { voice_.setBus(b); }
  [[nodiscard]] bool isMuted() const noexcept { return voice_.mute(); }
  void setPlayOnAwake(bool on) noexcept { playOnAwake = on; }

  /// Starts the clip from its beginning.
  void play();
  void stop();
  void pause();
  /// True from Play until the clip's end has been mixed (never while looping) or Stop.
  [[nodiscard]] bool isPlaying() const { return voice_.isPlaying(); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void reflect(Reflector<AudioSource>& r);

  // Scene values, applied to the voice when the component wakes.
  std::shared_ptr<AudioClip> sceneClip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  bool mute = false;
  bool playOnAwake = true;

 private:
  friend class AudioSystem;
  AudioVoice voice_;
  bool pausedByDisable_ = false;
};

/// The scene's ears: positional voices are heard from this node (usually the main camera).
class AudioListener : public Component {
  POUNCE_COMPONENT(AudioListener)
 public:
  static void reflect(Reflector<AudioListener>&) {}
  void onEnable() override;
  void onDisable() override;
};

/// Mixes the frame's audio at its end, with game time, and follows moving nodes. It is the
/// scene's service for it (services.find<AudioSystem>()): sources and listeners sign up while
/// they are switched on, so a frame visits those and nothing else.
class AudioSystem : public System {
 public:
  explicit AudioSystem(AudioDevice& device) : device_(device) {}
  void endFrame(Scene& scene, double dt) override;
  void sceneUnloading(Scene& scene) override;
  [[nodiscard]] AudioDevice& device() noexcept { return device_; }

  void addSource(AudioSource& source);
  void removeSource(AudioSource& source);
  /// Listeners in the order they were switched on; the first one hears.
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);

 private:
  AudioDevice& device_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace pounce

// AudioVoice: one OpenAL source playing a clip, 2D or at a point in the world.
// Settings are kept by the voice and applied to its source, which is made on the first play()
// on the current device, so an unplayed voice costs no OpenAL object. A voice whose device
// closes keeps its settings and makes a new source on its next play().
#pragma once

#include "engine/audio/audio_device.h"

#include <glm/vec3.hpp>

#include <memory>

namespace pounce {

class AudioClip;

class AudioVoice {
 public:
  AudioVoice() = default;
  ~AudioVoice();
  AudioVoice(AudioVoice&& other) noexcept;
  AudioVoice& operator=(AudioVoice&& other) noexcept;
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  /// Sets the clip for the next play(); stops the voice if it is playing or paused.
  void setClip(std::shared_ptr<AudioClip> clip);
  [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const noexcept { return clip_; }

  /// Gain, 0 to 1 (clamped); default 1. Kept while muted.
  void setVolume(float volume);
  [[nodiscard]] float volume() const noexcept { return settings_.volume; }
  /// Playback speed and pitch factor, 0.01 to 10 (clamped); default 1. 2 plays twice as fast.
  void setPitch(float pitch);
  [[nodiscard]] float pitch() const noexcept { return settings_.pitch; }
  /// Repeat the clip until stop(); default false.
  void setLoop(bool loop);
  [[nodiscard]] bool loop() const noexcept { return settings_.loop; }
  /// 0 (default) plays 2D, as if at the listener; 1 plays at position(). Values below 0.5 play
  /// 2D, the others positional (OpenAL has no blend between the two).
  void setSpatialBlend(float blend);
  [[nodiscard]] float spatialBlend() const noexcept { return settings_.spatialBlend; }
  /// Positional only: world distance within which the voice is at full volume; default 1. Beyond
  /// it the gain falls as minDistance / distance.
  void setMinDistance(float distance);
  [[nodiscard]] float minDistance() const noexcept { return settings_.minDistance; }
  /// Positional only: the distance after which the gain falls no further; default 500.
  void setMaxDistance(float distance);
  [[nodiscard]] float maxDistance() const noexcept { return settings_.maxDistance; }
  /// A muted voice keeps playing at gain 0 and gets its volume back when unmuted.
  void setMute(bool mute);
  [[nodiscard]] bool mute() const noexcept { return settings_.mute; }
  /// The device volume that scales this one (see AudioDevice::setBusGain); default effects.
  void setBus(AudioBus bus);
  [[nodiscard]] AudioBus bus() const noexcept { return settings_.bus; }
  /// World position, used when the voice is positional; stereo clips are never positioned.
  void setPosition(const glm::vec3& position);
  [[nodiscard]] const glm::vec3& position() const noexcept { return settings_.position; }

  /// Starts the clip from its beginning on the current device; does nothing without a clip or
  /// an open device, and logs a warning when OpenAL has no source left.
  void play();
  /// Stops and rewinds; the clip stays set.
  void stop();
  /// Holds the voice where it is; unpause() goes on from there, play() restarts.
  void pause();
  void unpause();
  /// True from play() until the clip's end has been mixed (never, when looping) or stop().
  /// With a loopback device the end is reached only inside AudioDevice::render, so a voice
  /// started this frame reads as playing until that much audio has been rendered. False while
  /// paused.
  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] bool isPaused() const;

 private:
  friend class AudioDevice;

  struct Settings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    bool mute = false;
    AudioBus bus = AudioBus::Effects;
    glm::vec3 position{0.0f};
  };

  [[nodiscard]] bool positional() const noexcept { return settings_.spatialBlend >= 0.5f; }
  [[nodiscard]] int sourceState() const;
  bool makeSource(AudioDevice& device);
  void applyGain() const;
  void applyPlacement() const;
  void applyAll() const;
  /// Deletes the source (the voice is going away, or so is its device).
  void releaseSource();
  void takeSourceFrom(AudioVoice& other) noexcept;

  std::shared_ptr<AudioClip> clip_;
  Settings settings_;
  AudioDevice* device_ = nullptr;
  unsigned source_ = 0;
};

}  // namespace pounce

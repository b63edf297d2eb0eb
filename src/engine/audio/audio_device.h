// AudioDevice: the one open OpenAL device and its context.
// Loopback mixes only inside render(), so sounds advance exactly with the seconds the engine
// hands it each frame; Output plays through the system's sound card in real time.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace pounce {

class AudioClip;
class AudioVoice;

enum class AudioDeviceMode { Loopback, Output };

/// The mix a voice belongs to; each has a volume of its own on the device (the player's music
/// and effects sliders).
enum class AudioBus { Effects, Music };

struct AudioDeviceSettings {
  /// Loopback for headless runs and tests; Output for the desktop (falls back to loopback).
  AudioDeviceMode mode = AudioDeviceMode::Loopback;
  /// Output only: the device to open as OpenAL names it; empty opens the system default.
  std::string outputName;
  /// Loopback only: mixing rate in Hz, 8000 to 192000.
  int sampleRate = 48000;
};

class AudioDevice {
 public:
  /// Opens the device and makes it current; null with `error` set when it cannot. At most one
  /// device is open at a time. Output mode falls back to loopback, with one warning line, when
  /// no output device opens.
  [[nodiscard]] static std::unique_ptr<AudioDevice> open(const AudioDeviceSettings& settings,
                                                         std::string& error);
  /// Call once, before the process starts other threads, when it will only ever mix through the
  /// loopback device: OpenAL's first call would otherwise load and try every sound server and
  /// driver it knows, which a loopback device never uses. An OpenAL driver list the user set
  /// in the environment is kept.
  static void prepareLoopbackOnly();
  /// Releases every voice's source and every clip's buffer, then closes the device.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The open device, or null when none is; voices and clips use it.
  [[nodiscard]] static AudioDevice* current() noexcept;

  /// Loopback after a fallback, even when Output was asked for.
  [[nodiscard]] AudioDeviceMode mode() const noexcept { return mode_; }
  /// Mixing rate in Hz.
  [[nodiscard]] int sampleRate() const noexcept { return sampleRate_; }

  /// Loopback: mixes `seconds` more audio, carrying sample fractions over to the next call so
  /// the calls of many frames add up exactly; mixes nothing while paused. Output: does nothing.
  /// Call it once per frame in either mode.
  void render(double seconds);
  /// Seconds of audio mixed by render() since the device opened.
  [[nodiscard]] double renderedSeconds() const noexcept;
  /// Interleaved stereo output of the last render() call (at most its last second).
  [[nodiscard]] std::span<const float> lastRendered() const noexcept { return lastRendered_; }
  /// Largest absolute sample of the whole last render() call; 0 when it mixed nothing.
  [[nodiscard]] float lastRenderedPeak() const noexcept { return lastPeak_; }
  /// Root mean square of the whole last render() call; 0 when it mixed nothing.
  [[nodiscard]] float lastRenderedRms() const noexcept { return lastRms_; }

  /// Freezes every sound where it is (the window lost focus) until resume().
  void pause();
  void resume();
  [[nodiscard]] bool paused() const noexcept { return paused_; }

  /// Volume of every voice on `bus`, 0 to 1 (clamped; NaN is ignored); default 1. It scales the
  /// voices' own volumes, at once for those playing, and lasts as long as the device.
  void setBusGain(AudioBus bus, float gain);
  [[nodiscard]] float busGain(AudioBus bus) const noexcept {
    return busGains_[static_cast<std::size_t>(bus)];
  }

  /// Places the listener that positional voices are heard from; forward and up in world axes.
  void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);

 private:
  friend class AudioClip;
  friend class AudioVoice;
  struct Handles;

  AudioDevice(std::unique_ptr<Handles> handles, AudioDeviceMode mode, int sampleRate);
  static std::unique_ptr<Handles> openOutput(const std::string& name);
  static std::unique_ptr<Handles> openLoopback(int sampleRate, std::string& error);

  std::unique_ptr<Handles> handles_;
  AudioDeviceMode mode_;
  int sampleRate_;
  bool paused_ = false;
  double requestedSeconds_ = 0;
  std::int64_t renderedFrames_ = 0;
  std::vector<float> lastRendered_;
  std::vector<float> scratch_;
  std::array<float, 2> busGains_{1.0f, 1.0f};
  float lastPeak_ = 0;
  float lastRms_ = 0;
  // Holders of OpenAL objects on this device, released before it closes.
  std::unordered_set<AudioVoice*> voices_;
  std::unordered_set<const AudioClip*> clips_;
};

}  // namespace pounce

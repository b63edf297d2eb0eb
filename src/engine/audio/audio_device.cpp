/*
 * Opens one OpenAL device at a time, either the system output or a loopback device, and mixes
 * loopback sound in step with the seconds given to render(). open() tries the output first when
 * asked and drops to loopback if that fails; both paths hand a Handles object to the private
 * constructor, which claims the process-wide current device. Voices and clips that hold OpenAL
 * objects are tracked in two sets, which the destructor empties of those objects before it closes
 * the context and the device.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/alsa_messages.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_voice.h"
#include "engine/audio/openal.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pounce {
namespace {

AudioDevice* currentDevice = nullptr;

// The game plays no effects (reverb and the like); every voice's room for sends to them is a
// megabyte across OpenAL's 256 voices. Both kinds of device ask for none.
constexpr ALCint kEffectSends = 0;
constexpr ALCint kNoEffectSends[] = {ALC_MAX_AUXILIARY_SENDS, kEffectSends, 0};

constexpr int kChannels = 2;
constexpr std::int64_t kChunkFrames = 4096;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// Guards the floor in render() against sums like 60 * (1/60) landing just under a whole frame.
constexpr double kFrameEpsilon = 1e-6;

// OpenAL Soft and the ALSA library it uses write their own error lines to stderr (a missing
// sound card, say); ours say it once.
void quietOpenAlLogging() {
  // The last argument 0 leaves a level already set in the environment as it is.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  alsa::catchMessages();
}

// Gives null when the library lacks the function, so the result is checked before a call.
template <typename Fn>
Fn procAddress(ALCdevice* device, const char* name) {
  return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

}  // namespace

// Owns the device and its context, so an opener that fails halfway can just return null: whatever
// was opened so far is closed here. The context is made non-current before it is destroyed, and
// the device is closed after it, the order OpenAL asks for.
struct AudioDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
  LPALCDEVICERESUMESOFT resumeDevice = nullptr;

  ~Handles() {
    if (context != nullptr) {
      if (alcGetCurrentContext() == context) {
        alcMakeContextCurrent(nullptr);
      }
      alcDestroyContext(context);
    }
    if (device != nullptr) {
      alcCloseDevice(device);
    }
  }
};

std::unique_ptr<AudioDevice> AudioDevice::open(const AudioDeviceSettings& settings,
                                               std::string& error) {
  if (currentDevice != nullptr) {
    error = "audio: a device is already open; close it before opening another";
    return nullptr;
  }
  quietOpenAlLogging();

  if (settings.mode == AudioDeviceMode::Output) {
    if (auto handles = openOutput(settings.outputName)) {
      ALCint rate = 0;
      // The output's rate is read back from the device; settings.sampleRate plays no part here.
      alcGetIntegerv(handles->device, ALC_FREQUENCY, 1, &rate);
      // The constructor is private, so std::make_unique could not reach it.
      return std::unique_ptr<AudioDevice>(
          new AudioDevice(std::move(handles), AudioDeviceMode::Output, rate));
    }
    const std::string why = alsa::lastMessage();
    log::warning("audio: no output device opened" + (why.empty() ? "" : " (ALSA: " + why + ")") +
                 "; playing silently through the loopback device");
  }

  // Reached in loopback mode and after a failed output, so the rate matters to an Output request
  // only when it falls back.
  if (settings.sampleRate < kMinRate || settings.sampleRate > kMaxRate) {
    error = "audio: loopback sample rate " + std::to_string(settings.sampleRate) +
            " Hz is outside " + std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) +
            " Hz";
    return nullptr;
  }
  auto handles = openLoopback(settings.sampleRate, error);
  if (handles == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<AudioDevice>(
      new AudioDevice(std::move(handles), AudioDeviceMode::Loopback, settings.sampleRate));
}

void AudioDevice::prepareLoopbackOnly() {
  // Environment writes are not safe beside other threads' reads: hence "before other threads".
  setenv("ALSOFT_DRIVERS", "null", 0);
}

std::unique_ptr<AudioDevice::Handles> AudioDevice::openOutput(const std::string& name) {
  auto handles = std::make_unique<Handles>();
  handles->device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (handles->device == nullptr) {
    return nullptr;
  }
  handles->context = alcCreateContext(handles->device, kNoEffectSends);
  // An OpenAL without effects (the browser's) refuses even to be asked for none.
  if (handles->context == nullptr) handles->context = alcCreateContext(handles->device, nullptr);
  if (handles->context == nullptr || alcMakeContextCurrent(handles->context) != ALC_TRUE) {
    return nullptr;
  }
  if (alcIsExtensionPresent(handles->device, "ALC_SOFT_pause_device") == ALC_TRUE) {
    handles->pauseDevice = procAddress<LPALCDEVICEPAUSESOFT>(handles->device, "alcDevicePauseSOFT");
    handles->resumeDevice =
        procAddress<LPALCDEVICERESUMESOFT>(handles->device, "alcDeviceResumeSOFT");
  }
  return handles;
}

std::unique_ptr<AudioDevice::Handles> AudioDevice::openLoopback(int sampleRate,
                                                                std::string& error) {
  // The extension and its functions are asked for on a null device, because they are needed to
  // open the loopback device in the first place.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    error = "audio: this OpenAL has no ALC_SOFT_loopback extension; cannot mix without a device";
    return nullptr;
  }
  auto openDevice = procAddress<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
  auto formatSupported =
      procAddress<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
  auto handles = std::make_unique<Handles>();
  handles->renderSamples = procAddress<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
  if (openDevice == nullptr || formatSupported == nullptr || handles->renderSamples == nullptr) {
    error = "audio: OpenAL lists ALC_SOFT_loopback but lacks its functions";
    return nullptr;
  }
  handles->device = openDevice(nullptr);
  if (handles->device == nullptr) {
    error = "audio: OpenAL could not open a loopback device";
    return nullptr;
  }
  // Must agree with the context attributes below and with render(), which reads the mix as
  // interleaved stereo floats.
  if (formatSupported(handles->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    error = "audio: the loopback device cannot mix stereo float at " + std::to_string(sampleRate) +
            " Hz";
    return nullptr;
  }
  // No limiter and no HRTF: what tests measure is the plain mix of the sources.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               ALC_MAX_AUXILIARY_SENDS,
                               kEffectSends,
                               0};
  handles->context = alcCreateContext(handles->device, attributes);
  if (handles->context == nullptr || alcMakeContextCurrent(handles->context) != ALC_TRUE) {
    error = "audio: OpenAL could not create a context on the loopback device";
    return nullptr;
  }
  return handles;
}

AudioDevice::AudioDevice(std::unique_ptr<Handles> handles, AudioDeviceMode mode, int sampleRate)
    : handles_(std::move(handles)), mode_(mode), sampleRate_(sampleRate) {
  currentDevice = this;
  if (mode_ == AudioDeviceMode::Loopback) {
    // One chunk of interleaved stereo, 4096 * 2 = 8192 floats, reused by each render() call; an
    // output device needs none.
    scratch_.resize(static_cast<std::size_t>(kChunkFrames * kChannels));
  }
}

AudioDevice::~AudioDevice() {
  // Sources first: a buffer still attached to a source cannot be deleted.
  for (AudioVoice* voice : voices_) {
    voice->releaseSource();
  }
  for (const AudioClip* clip : clips_) {
    clip->releaseBuffer();
  }
  // The context has to outlive the sources and buffers released above. Clearing currentDevice
  // afterwards lets open() succeed again.
  handles_.reset();
  currentDevice = nullptr;
}

AudioDevice* AudioDevice::current() noexcept {
  return currentDevice;
}

void AudioDevice::render(double seconds) {
  // Cleared before the early returns, so a call that mixes nothing reports an empty, silent result
  // rather than the previous frame's.
  lastRendered_.clear();
  lastPeak_ = 0;
  lastRms_ = 0;
  // Time passed while paused is not added to the total, so resuming doesn't mix a burst to catch
  // up. NaN and infinity are kept out because they would spoil the running sum for good.
  if (mode_ != AudioDeviceMode::Loopback || paused_ || !std::isfinite(seconds) || seconds <= 0) {
    return;
  }
  // The frame count comes from the total time, not from this call's share, so rounding never
  // builds up. At 44100 Hz, steps of 1/144 s are 306.25 frames each: four calls mix 306, 306, 306
  // and 307, which makes 1225.
  requestedSeconds_ += seconds;
  const auto target =
      static_cast<std::int64_t>(std::floor(requestedSeconds_ * sampleRate_ + kFrameEpsilon));
  const std::int64_t frames = target - renderedFrames_;
  // A step shorter than a frame mixes nothing yet, but its time stays in requestedSeconds_ and
  // counts towards a later call.
  if (frames <= 0) {
    return;
  }
  // Only the last second is kept, while peak and RMS cover the whole call. For 2.5 s at 48000 Hz,
  // frames is 120000 and keepFrom 72000.
  const std::int64_t keepFrom = std::max<std::int64_t>(0, frames - sampleRate_);
  lastRendered_.reserve(static_cast<std::size_t>((frames - keepFrom) * kChannels));
  double sumOfSquares = 0;
  for (std::int64_t done = 0; done < frames;) {
    const std::int64_t count = std::min(kChunkFrames, frames - done);
    handles_->renderSamples(handles_->device, scratch_.data(), static_cast<ALCsizei>(count));
    const auto samples = static_cast<std::size_t>(count * kChannels);
    for (std::size_t i = 0; i < samples; ++i) {
      const float s = scratch_[i];
      lastPeak_ = std::max(lastPeak_, std::abs(s));
      sumOfSquares += static_cast<double>(s) * s;
    }
    // Frames of this chunk that lie before keepFrom. In the 2.5 s example the chunk starting at
    // 69632 skips 2368 frames, earlier chunks skip all 4096, and later ones skip none.
    const std::int64_t skip = std::clamp<std::int64_t>(keepFrom - done, 0, count);
    lastRendered_.insert(lastRendered_.end(), scratch_.begin() + skip * kChannels,
                         scratch_.begin() + static_cast<std::ptrdiff_t>(samples));
    done += count;
  }
  renderedFrames_ = target;
  lastRms_ = static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(frames * kChannels)));
}

double AudioDevice::renderedSeconds() const noexcept {
  // Counts whole mixed frames, so it can trail the requested time by a fraction of a frame.
  return static_cast<double>(renderedFrames_) / sampleRate_;
}

void AudioDevice::pause() {
  if (paused_) {
    return;
  }
  paused_ = true;
  // Loopback leaves this function null: there the flag alone freezes the sound, since render()
  // returns early.
  if (handles_->pauseDevice != nullptr) {
    handles_->pauseDevice(handles_->device);
  }
}

void AudioDevice::resume() {
  if (!paused_) {
    return;
  }
  paused_ = false;
  if (handles_->resumeDevice != nullptr) {
    handles_->resumeDevice(handles_->device);
  }
}

void AudioDevice::setBusGain(AudioBus bus, float gain) {
  // std::clamp would let NaN through, as its comparisons with NaN are false.
  if (std::isnan(gain)) {
    return;
  }
  // Stored before the loop, so the new gain is in place when the voices on this bus are told to
  // apply it.
  busGains_[static_cast<std::size_t>(bus)] = std::clamp(gain, 0.0f, 1.0f);
  for (const AudioVoice* voice : voices_) {
    if (voice->bus() == bus) {
      voice->applyGain();
    }
  }
}

void AudioDevice::setListener(const glm::vec3& position, const glm::vec3& forward,
                              const glm::vec3& up) {
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  // OpenAL takes the orientation as six floats, the forward vector followed by the up vector.
  const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace pounce

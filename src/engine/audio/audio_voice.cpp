/*
 * Keeps a voice's settings and mirrors them to an OpenAL source once it has one. Setters store the
 * value first and touch OpenAL only if source_ is not 0; play() makes the source through
 * makeSource(), which applies everything stored so far. source_ and device_ are set and cleared
 * together, and the device lists the voice in voices_ for as long as they are set. Moves,
 * destruction and the closing of the device all have to keep that list in step.
 */
#include "engine/audio/audio_voice.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/openal.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace pounce {
namespace {

// NaN would reach OpenAL as an invalid value; such a call keeps the previous setting.
bool clampInto(float value, float lo, float hi, float& out) {
  if (std::isnan(value)) {
    return false;
  }
  out = std::clamp(value, lo, hi);
  return true;
}

}  // namespace

AudioVoice::~AudioVoice() {
  if (device_ != nullptr) {
    // Erased first, because releaseSource() clears device_.
    device_->voices_.erase(this);
    releaseSource();
  }
}

AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : clip_(std::move(other.clip_)), settings_(other.settings_) {
  takeSourceFrom(other);
}

// Gives up this voice's own source before taking the other's, which would otherwise overwrite its
// id and leak it.
AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
  if (this != &other) {
    if (device_ != nullptr) {
      device_->voices_.erase(this);
      releaseSource();
    }
    clip_ = std::move(other.clip_);
    settings_ = other.settings_;
    takeSourceFrom(other);
  }
  return *this;
}

// The source changes hands without stopping, so a playing sound goes on. The device lists voices
// by address, so the old address must be replaced by the new one.
void AudioVoice::takeSourceFrom(AudioVoice& other) noexcept {
  device_ = other.device_;
  source_ = other.source_;
  other.device_ = nullptr;
  other.source_ = 0;
  if (device_ != nullptr) {
    device_->voices_.erase(&other);
    device_->voices_.insert(this);
  }
}

void AudioVoice::setClip(std::shared_ptr<AudioClip> clip) {
  if (source_ != 0) {
    // Detach the old buffer so the old clip can be deleted once nobody holds it.
    alSourceStop(source_);
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop has to come
    // first.
    alSourcei(source_, AL_BUFFER, 0);
  }
  clip_ = std::move(clip);
}

void AudioVoice::setVolume(float volume) {
  if (clampInto(volume, 0.0f, 1.0f, settings_.volume)) {
    applyGain();
  }
}

void AudioVoice::setPitch(float pitch) {
  // clampInto() stands first so that the pitch is stored even when there is no source yet.
  if (clampInto(pitch, 0.01f, 10.0f, settings_.pitch) && source_ != 0) {
    alSourcef(source_, AL_PITCH, settings_.pitch);
  }
}

void AudioVoice::setLoop(bool loop) {
  settings_.loop = loop;
  if (source_ != 0) {
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void AudioVoice::setSpatialBlend(float blend) {
  if (clampInto(blend, 0.0f, 1.0f, settings_.spatialBlend)) {
    applyPlacement();
  }
}

void AudioVoice::setMinDistance(float distance) {
  if (clampInto(distance, 0.0f, INFINITY, settings_.minDistance)) {
    applyPlacement();
  }
}

void AudioVoice::setMaxDistance(float distance) {
  if (clampInto(distance, 0.0f, INFINITY, settings_.maxDistance)) {
    applyPlacement();
  }
}

void AudioVoice::setMute(bool mute) {
  settings_.mute = mute;
  applyGain();
}

void AudioVoice::setBus(AudioBus bus) {
  settings_.bus = bus;
  applyGain();
}

void AudioVoice::setPosition(const glm::vec3& position) {
  settings_.position = position;
  applyPlacement();
}

void AudioVoice::play() {
  AudioDevice* device = AudioDevice::current();
  // The clip is tested before makeSource() runs, since that names the clip in its warning.
  if (clip_ == nullptr || device == nullptr || !makeSource(*device)) {
    return;
  }
  const unsigned buffer = clip_->buffer(*device);
  // The source is kept for a later play(), and whatever it was playing is left alone.
  if (buffer == 0) {
    return;
  }
  // Stopping first makes a paused voice start from the beginning, where alSourcePlay alone would
  // resume it.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcePlay(source_);
}

void AudioVoice::stop() {
  if (source_ != 0) {
    alSourceStop(source_);
  }
}

void AudioVoice::pause() {
  if (source_ != 0 && sourceState() == AL_PLAYING) {
    alSourcePause(source_);
  }
}

void AudioVoice::unpause() {
  // The state test matters: alSourcePlay on a stopped source would start the clip again.
  if (source_ != 0 && sourceState() == AL_PAUSED) {
    alSourcePlay(source_);
  }
}

bool AudioVoice::isPlaying() const {
  return source_ != 0 && sourceState() == AL_PLAYING;
}

bool AudioVoice::isPaused() const {
  return source_ != 0 && sourceState() == AL_PAUSED;
}

// Needs a source; callers check source_ first, because asking about source 0 is an OpenAL error.
int AudioVoice::sourceState() const {
  ALint state = AL_INITIAL;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state;
}

bool AudioVoice::makeSource(AudioDevice& device) {
  if (device_ == &device) {
    return true;
  }
  // OpenAL holds on to an earlier error until it is read, and that would make this alGenSources
  // look failed.
  openal::clearError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (!openal::succeeded()) {
    log::warning("audio: [" + clip_->name() +
                 "] OpenAL has no free source; the sound does not play");
    return false;
  }
  device_ = &device;
  source_ = id;
  device.voices_.insert(this);
  // Comes after both members are set, since applyGain() reads the bus gain through device_.
  applyAll();
  return true;
}

void AudioVoice::applyGain() const {
  if (source_ != 0) {
    // Volume 0.5 on a bus at 0.4 gives 0.2. Mute replaces only what is sent, so the stored volume
    // survives.
    const float gain = settings_.volume * device_->busGain(settings_.bus);
    alSourcef(source_, AL_GAIN, settings_.mute ? 0.0f : gain);
  }
}

void AudioVoice::applyPlacement() const {
  if (source_ == 0) {
    return;
  }
  // A 2D voice sits on the listener and ignores distance altogether.
  const bool placed = positional();
  const glm::vec3 at = placed ? settings_.position : glm::vec3(0.0f);
  alSourcei(source_, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
  alSource3f(source_, AL_POSITION, at.x, at.y, at.z);
  // Factor 0 turns distance loss off. With minDistance 2 and distance 8, factor 1 gives 2 / (2 +
  // 6) = 0.25, and factor 0 gives 2 / 2 = 1.
  alSourcef(source_, AL_ROLLOFF_FACTOR, placed ? 1.0f : 0.0f);
  alSourcef(source_, AL_REFERENCE_DISTANCE, settings_.minDistance);
  alSourcef(source_, AL_MAX_DISTANCE, settings_.maxDistance);
}

// Call only with a source: the pitch and loop lines do not check for one.
void AudioVoice::applyAll() const {
  applyGain();
  applyPlacement();
  alSourcef(source_, AL_PITCH, settings_.pitch);
  alSourcei(source_, AL_LOOPING, settings_.loop ? AL_TRUE : AL_FALSE);
}

// Needs a live source and its context. It leaves voices_ untouched because the device's destructor
// is walking that set when it calls this; other callers erase the voice themselves.
void AudioVoice::releaseSource() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  source_ = 0;
  device_ = nullptr;
}

}  // namespace pounce

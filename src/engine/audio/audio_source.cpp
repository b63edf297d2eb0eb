/*
 * Connects scene components to voices and drives the audio device once per frame. A source copies
 * its scene values to its voice in awake(), then signs up with AudioSystem while enabled, as
 * listeners do. endFrame() moves the positional voices and the listener first and renders
 * afterwards, so the mix uses this frame's positions. pausedByDisable_ tells a pause made by
 * disabling from one asked for by a caller.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

#include <vector>

namespace pounce {

// The fields name the data members and not the setters; awake() is what carries their values to
// the voice.
void AudioSource::reflect(Reflector<AudioSource>& r) {
  r.field("clip", &AudioSource::sceneClip)
      .field("volume", &AudioSource::volume)
      .range(0, 1)
      .field("pitch", &AudioSource::pitch)
      .range(0.01, 10)
      .field("loop", &AudioSource::loop)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .range(0, 1)
      .field("minDistance", &AudioSource::minDistance)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .method("Pause", &AudioSource::pause);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  voice_.setClip(std::move(clip));
}

void AudioSource::awake() {
  voice_.setVolume(volume);
  voice_.setPitch(pitch);
  voice_.setLoop(loop);
  voice_.setSpatialBlend(spatialBlend);
  voice_.setMinDistance(minDistance);
  voice_.setMute(mute);
  // Without a scene clip, one given earlier through setClip() stays in place.
  if (sceneClip) voice_.setClip(sceneClip);
}

namespace {

// Callers test for null: a source can still play without the system, but nothing then moves its
// voice with the node.
AudioSystem* audioSystemOf(const Component& c) {
  return c.services().find<AudioSystem>();
}

template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
  for (const Ref<T>& r : list) {
    if (r.get() == &item) return;
  }
  list.emplace_back(&item);
}

template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
  // Also sweeps out references whose object is gone.
  std::erase_if(list, [&item](const Ref<T>& r) { return !r || r.get() == &item; });
}

}  // namespace

void AudioSource::onEnable() {
  if (AudioSystem* system = audioSystemOf(*this)) system->addSource(*this);
  // Resuming comes before playOnAwake, so a sound cut off by disabling goes on from its place and
  // does not restart. Otherwise playOnAwake applies at each enabling, not just the first.
  if (pausedByDisable_) {
    pausedByDisable_ = false;
    voice_.unpause();
  } else if (playOnAwake && voice_.clip() && !voice_.isPlaying()) {
    play();
  }
}

void AudioSource::onDisable() {
  if (AudioSystem* system = audioSystemOf(*this)) system->removeSource(*this);
  // A hidden source is silent; it goes on where it was when shown again.
  if (voice_.isPlaying()) {
    voice_.pause();
    pausedByDisable_ = true;
  }
}

void AudioSource::onDestroy() {
  voice_.stop();
}

void AudioSource::play() {
  pausedByDisable_ = false;
  if (!isActiveAndEnabled()) return;  // a hidden or switched-off source stays silent
  // Placed before starting, since endFrame() has not yet moved the voice to where the node is now.
  voice_.setPosition(node().position());
  voice_.play();
}

void AudioSource::stop() {
  pausedByDisable_ = false;
  voice_.stop();
}

void AudioSource::pause() {
  // Clearing the flag keeps onEnable() from resuming a sound that the caller paused while the
  // source was disabled.
  pausedByDisable_ = false;
  voice_.pause();
}

void AudioListener::onEnable() {
  if (AudioSystem* system = audioSystemOf(*this)) system->addListener(*this);
}

void AudioListener::onDisable() {
  if (AudioSystem* system = audioSystemOf(*this)) system->removeListener(*this);
}

void AudioSystem::addSource(AudioSource& source) {
  addOnce(sources_, source);
}
void AudioSystem::removeSource(AudioSource& source) {
  removeFrom(sources_, source);
}
void AudioSystem::addListener(AudioListener& listener) {
  // New entries go to the end, so a listener switched off and on again queues behind the others.
  addOnce(listeners_, listener);
}
void AudioSystem::removeListener(AudioListener& listener) {
  removeFrom(listeners_, listener);
}

void AudioSystem::sceneUnloading(Scene& /*scene*/) {
  sources_.clear();
  listeners_.clear();
}

void AudioSystem::endFrame(Scene& /*scene*/, double dt) {
  for (const Ref<AudioSource>& r : sources_) {
    // The same 0.5 limit by which the voice decides that it is positional; 2D voices need no
    // position updates.
    if (AudioSource* s = r.get(); s && s->spatialBlend >= 0.5f) {
      s->voice_.setPosition(s->node().position());
    }
  }
  for (const Ref<AudioListener>& r : listeners_) {
    if (const AudioListener* l = r.get(); l && l->isActiveAndEnabled()) {
      device_.setListener(l->node().position(), l->node().forward(), l->node().up());
      // Only the first active listener counts. With none, the device keeps its last placement.
      break;
    }
  }
  device_.render(dt);
}

}  // namespace pounce

#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace pounce {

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
  if (sceneClip) voice_.setClip(sceneClip);
}

void AudioSource::onEnable() {
  if (pausedByDisable_) {
    pausedByDisable_ = false;
    voice_.unpause();
  } else if (playOnAwake && voice_.clip() && !voice_.isPlaying()) {
    play();
  }
}

void AudioSource::onDisable() {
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
  voice_.setPosition(node().position());
  voice_.play();
}

void AudioSource::stop() {
  pausedByDisable_ = false;
  voice_.stop();
}

void AudioSource::pause() {
  pausedByDisable_ = false;
  voice_.pause();
}

void AudioSystem::endFrame(Scene& scene, double dt) {
  for (Component* c : scene.components()) {
    if (auto* s = dynamic_cast<AudioSource*>(c); s && s->alive() && s->spatialBlend >= 0.5f) {
      s->voice_.setPosition(s->node().position());
    }
  }
  if (auto* l = scene.findComponent<AudioListener>()) {
    device_.setListener(l->node().position(), l->node().forward(), l->node().up());
  }
  device_.render(dt);
}

}  // namespace pounce

/*
 * Plays catalogue sounds by name in three ways: effects through a fixed pool of players,
 * positional effects on nodes made for them, and music on a player of its own. Both kinds of
 * effect pass through effectFor, which checks the sound switch, the name and the clips before a
 * player is touched. Music bypasses that switch and is muted by its own setting instead. awake
 * must run before Play can find a slot, since it builds the pool.
 */
#include "audio/audio_manager.h"

#include "audio/global_audio_player.h"
#include "audio/time_to_live.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "game/game_manager.h"

namespace {
const pounce::ComponentRegistration<AudioManager> audioManagerRegistration;
}  // namespace

void AudioManager::awake() {
  GlobalAudioPlayer::audioPlayer.reset(this);
  source.assign(static_cast<std::size_t>(totalAudioSource), {});
  for (int i = 0; i < totalAudioSource; ++i) {
    pounce::Node& slot = scene().createNode("AudioSource " + std::to_string(i), &node());
    auto& player = slot.addComponent<pounce::AudioSource>();
    player.setPlayOnAwake(false);
    // Slots are filled in index order, which IndexAudioSource and Stop rely on when they scan from
    // the lowest.
    source[static_cast<std::size_t>(i)].reset(&player);
  }
}

const Sound* AudioManager::find(const std::string& name) const {
  for (const Sound& s : sounds) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

bool AudioManager::soundSwitchOn() {
  return GameManager::Instance && GameManager::Instance->sound();
}

void AudioManager::report(const char* action, const std::string& name, int slot) const {
  // The slot is written only for pooled players; positional effects and music pass -1 and leave it
  // out.
  nlohmann::ordered_json e{{"type", "sound"}, {"action", action}, {"name", name}};
  if (slot >= 0) e["slot"] = slot;
  services().events.emit(e);
}

int AudioManager::chooseClip(const Sound& entry) {
  if (entry.clip.empty()) {
    pounce::log::warning("audio: [" + node().path() + "] catalogue entry \"" + entry.name +
                         "\" has no clips; nothing plays");
    return -1;
  }
  // The draw is folded onto the clip count, so 7 with three clips picks clip 1. The empty check
  // above must come first, as a count of zero would make the remainder undefined.
  rand = services().random.rangeInclusive(0, 999) % static_cast<int>(entry.clip.size());
  return rand;
}

AudioManager::Effect AudioManager::effectFor(const std::string& name) {
  // Testing the switch before the look-up means that a silenced game logs no warnings and draws no
  // random numbers.
  if (!soundSwitchOn()) return {};
  const Sound* entry = find(name);
  if (!entry) {
    pounce::log::warning("Sound  " + name + " not found");
    return {};
  }
  const int clip = chooseClip(*entry);
  if (clip < 0) return {};
  return {entry, clip};
}

int AudioManager::IndexAudioSource() {
  // A slot whose player was destroyed is passed over like a busy one.
  int firstLive = -1;
  // An idle slot ends the search at once. If all live ones are busy, the lowest is handed out and
  // Play puts the new sound in place of the one it had.
  for (int i = 0; i < static_cast<int>(source.size()); ++i) {
    const pounce::AudioSource* player = source[static_cast<std::size_t>(i)].get();
    if (!player) continue;
    if (!player->isPlaying()) {
      index = i;
      return index;
    }
    if (firstLive < 0) firstLive = i;
  }
  // The field falls back to 0 even when no player is left, so callers must test the returned
  // value, not the field.
  index = firstLive < 0 ? 0 : firstLive;
  return firstLive;
}

void AudioManager::Play(const std::string& name) {
  const auto [entry, clip] = effectFor(name);
  if (!entry) return;
  const int slot = IndexAudioSource();
  if (slot < 0) {
    pounce::log::warning("audio: [" + node().path() +
                         "] every player of the effect pool is gone; \"" + name +
                         "\" does not play");
    return;
  }
  pounce::AudioSource& player = *source[static_cast<std::size_t>(slot)];
  // A slot still carries the settings of its previous sound, so each one is written again before
  // playing.
  player.setPitch(entry->pitch);
  player.setVolume(entry->volume);
  player.setLoop(entry->loop);
  player.setClip(entry->clip[static_cast<std::size_t>(clip)]);
  player.setSpatialBlend(0.0f);
  // Stop recognises the slot later by this name on its clip, so it has to be the catalogue name.
  player.clip()->setName(name);
  player.play();
  report("play", name, slot);
}

void AudioManager::Stop(const std::string& name) {
  if (!soundSwitchOn()) return;
  if (!find(name)) {
    pounce::log::warning("Sound  " + name + " not found");
    return;
  }
  // At most one slot is stopped per call, the lowest whose clip bears the name.
  for (int i = 0; i < static_cast<int>(source.size()); ++i) {
    pounce::AudioSource* player = source[static_cast<std::size_t>(i)].get();
    if (!player) continue;
    if (!player->clip()) return;  // slots are taken lowest first: the rest were never used
    if (player->clip()->name() == name) {
      player->stop();
      report("stop", name, i);
      return;
    }
  }
}

void AudioManager::PlaySoundAtPosition(const std::string& name, pounce::Node& worldPosition) {
  const auto [entry, clip] = effectFor(name);
  if (!entry) return;
  pounce::Node& holder = scene().createNode(name, &worldPosition);
  holder.setPosition(worldPosition.position());
  auto& player = holder.addComponent<pounce::AudioSource>();
  player.setClip(entry->clip[static_cast<std::size_t>(clip)]);
  player.setSpatialBlend(1.0f);
  player.setMinDistance(4.0f);
  player.setVolume(entry->volume);
  player.setLoop(entry->loop);
  player.play();
  if (!entry->loop && player.clip()) {
    // The clip's length fits as the lifetime because no pitch is set on this player. A looping
    // entry gets no timer, so its holder stays.
    holder.addComponent<TimeToLive>().LifeTime = static_cast<float>(player.clip()->length());
  }
  report("play", name, -1);
}

void AudioManager::PlayMusic(const std::string& name) {
  pounce::Node& holder = scene().createNode("Music");
  auto& player = holder.addComponent<pounce::AudioSource>();
  player.setBus(pounce::AudioBus::Music);
  music.reset(&player);
  const Sound* entry = find(name);
  if (!entry) {
    pounce::log::warning("Name  " + name + " not found");
    return;
  }
  if (entry->clip.empty()) {
    pounce::log::warning("audio: [" + node().path() + "] catalogue entry \"" + name +
                         "\" has no clips; no music plays");
    return;
  }
  player.setClip(entry->clip.front());
  player.setLoop(true);
  player.setVolume(entry->volume);
  player.setPitch(entry->pitch);
  player.play();
  report("music", name, -1);
  // The track is started first and muted afterwards if the music setting is off, so it runs on
  // unheard and a later call can make it audible.
  MusicOnOff();
}

void AudioManager::MusicOnOff() {
  if (!music || !GameManager::Instance) return;
  music->setMute(!GameManager::Instance->music());
}

void AudioManager::ApplyVolumes() {
  auto* mixer = services().find<pounce::AudioSystem>();
  if (!mixer || !GameManager::Instance) return;
  mixer->device().setBusGain(pounce::AudioBus::Music, GameManager::Instance->musicVolume());
  mixer->device().setBusGain(pounce::AudioBus::Effects, GameManager::Instance->effectsVolume());
}

// AudioManager: the scene's sound catalogue, its pool of 30 effect players, positional
// effects on nodes of their own, and the music player.
#pragma once

#include "audio/sound.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"

#include <string>
#include <vector>

class AudioManager : public pounce::Component {
  POUNCE_COMPONENT(AudioManager)
 public:
  std::vector<Sound> sounds;  ///< the catalogue, searched from the first entry
  int totalAudioSource = 30;  ///< size of the effect pool (fixed)
  std::vector<pounce::Ref<pounce::AudioSource>> source;  ///< the pool; slot order is fixed
  int index = 0;                           ///< the pool slot chosen by the last request
  int rand = 0;                            ///< the clip index chosen by the last request
  pounce::Ref<pounce::AudioSource> music;  ///< made by the last PlayMusic

  void awake() override;
  void start() override { ApplyVolumes(); }
  /// The lowest slot whose player is not playing; the lowest live slot when all are busy; -1
  /// when every player of the pool has been destroyed (slots are passed over once theirs is).
  int IndexAudioSource();
  void Play(const std::string& name);
  void Stop(const std::string& name);
  void PlaySoundAtPosition(const std::string& name, pounce::Node& worldPosition);
  void PlayMusic(const std::string& name);
  void MusicOnOff();
  /// The stored music and effects volumes, set on the device's two mixes.
  void ApplyVolumes();

  static void reflect(pounce::Reflector<AudioManager>& r) {
    r.field("sounds", &AudioManager::sounds);
  }

 private:
  [[nodiscard]] const Sound* find(const std::string& name) const;
  /// Draws the clip index for an effect; -1 (with a warning) for an entry without clips.
  int chooseClip(const Sound& entry);
  struct Effect {
    const Sound* entry = nullptr;  ///< null: nothing is to play
    int clip = -1;
  };
  /// The entry and clip an effect request plays: none while the sound switch is off, and none
  /// (with the warning) for a name the catalogue lacks or an entry without clips.
  Effect effectFor(const std::string& name);
  [[nodiscard]] static bool soundSwitchOn();
  void report(const char* action, const std::string& name, int slot) const;
};

// GlobalAudioPlayer: the static front through which the game asks for sounds by name.
// Calls are ignored while no live AudioManager is registered.
#pragma once

#include "engine/core/run_ref.h"

#include <string>

class AudioManager;
namespace pounce {
class Node;
}

class GlobalAudioPlayer {
 public:
  /// The running scene's manager, kept in the run's services; reads empty once its scene is
  /// gone.
  static constexpr pounce::RunRef<AudioManager, GlobalAudioPlayer> audioPlayer{};

  static void Play(const std::string& name);
  static void Stop(const std::string& name);
  static void PlaySoundAtPosition(const std::string& name, pounce::Node& worldposition);
  static void PlayMusic(const std::string& musicName);
  static void MusicOnOff();
  /// Sets the mix's music and effects volumes from the stored settings.
  static void ApplyVolumes();
};

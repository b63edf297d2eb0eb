// Sound: one named entry of the sound catalogue, edited in the scene.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/reflect.h"

#include <memory>
#include <string>
#include <vector>

struct Sound {
  static constexpr std::string_view TypeName = "Sound";

  std::string name;  ///< the key callers use; compared exactly
  std::vector<std::shared_ptr<pounce::AudioClip>>
      clip;             ///< effects pick one at random; music plays the first
  float volume = 1.0f;  ///< 0 to 1
  float pitch = 1.0f;   ///< 0.1 to 3 (pooled effects and music only)
  bool loop = false;    ///< effects repeat until stopped; music always loops

  static void reflect(pounce::Reflector<Sound>& r) {
    r.field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volume", &Sound::volume)
        .range(0, 1)
        .field("pitch", &Sound::pitch)
        .range(0.1, 3)
        .field("loop", &Sound::loop);
  }
};

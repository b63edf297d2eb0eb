// Audio: the engine's sound layer over OpenAL Soft, with no knowledge of scenes or components.
//
// - AudioDevice opens OpenAL: a loopback device mixed in step with game time (headless runs and
//   tests), or the system output, which falls back to loopback when no output opens.
// - AudioClip holds decoded samples (libsndfile: WAV, OGG, ...) and uploads them on first play.
// - AudioVoice is one playing sound: clip, volume, pitch, loop, 2D or positional.
//
// Everything runs on the main thread. With a loopback device, sources only advance while the
// engine calls AudioDevice::render each frame; see AudioVoice::isPlaying.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_voice.h"

/*
 * Hands each request to the registered AudioManager, or drops it while none is registered.
 */
#include "audio/global_audio_player.h"

#include "audio/audio_manager.h"

void GlobalAudioPlayer::Play(const std::string& name) {
  if (audioPlayer && !name.empty()) audioPlayer->Play(name);
}
void GlobalAudioPlayer::Stop(const std::string& name) {
  if (audioPlayer && !name.empty()) audioPlayer->Stop(name);
}
void GlobalAudioPlayer::PlaySoundAtPosition(const std::string& name, pounce::Node& worldposition) {
  if (audioPlayer && !name.empty()) audioPlayer->PlaySoundAtPosition(name, worldposition);
}
// An empty name is passed on here, unlike for effects; the manager makes its Music node before it
// looks the name up.
void GlobalAudioPlayer::PlayMusic(const std::string& musicName) {
  if (audioPlayer) audioPlayer->PlayMusic(musicName);
}
void GlobalAudioPlayer::MusicOnOff() {
  if (audioPlayer) audioPlayer->MusicOnOff();
}
void GlobalAudioPlayer::ApplyVolumes() {
  if (audioPlayer) audioPlayer->ApplyVolumes();
}

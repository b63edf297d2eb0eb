/*
 * Turns a pointer position into a volume, stores it through the GameManager and redraws the bar
 * from what was stored. A press or a drag goes through setFromPointer to SetVolume, which ends in
 * showStored, so the bar follows the manager's value and not the pointer's.
 */
#include "ui/volume_slider.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/slider.h"
#include "game/game_manager.h"

#include <algorithm>

namespace {
const pounce::ComponentRegistration<VolumeSlider> volumeSliderRegistration;
}  // namespace

void VolumeSlider::reflect(pounce::Reflector<VolumeSlider>& r) {
  r.inherit<pounce::Selectable>()
      .field("channel", &VolumeSlider::channel)
      .field("handle", &VolumeSlider::handle)
      .method("SetVolume", &VolumeSlider::SetVolume);
}

float VolumeSlider::stored() const {
  const GameManager* game = GameManager::Instance.get();
  if (!game) return 1.0f;
  return channel == VolumeChannel::Music ? game->musicVolume() : game->effectsVolume();
}

void VolumeSlider::showStored() {
  auto* bar = getComponent<pounce::Slider>();
  if (!GameManager::Instance || !bar) return;
  const float volume = stored();
  // Maps the volume onto the slider's own range: from -10 to 10, a volume of 0.25 gives -5.
  bar->setValue(bar->minValue + volume * (bar->maxValue - bar->minValue));
  if (handle) handle->anchorMin.x = handle->anchorMax.x = volume;
}

void VolumeSlider::SetVolume(float volume) {
  GameManager* game = GameManager::Instance.get();
  if (!game) return;
  if (channel == VolumeChannel::Music) {
    game->setMusicVolume(volume);
  } else {
    game->setEffectsVolume(volume);
  }
  showStored();
}

void VolumeSlider::setFromPointer(glm::vec2 screen) {
  const auto* rect = getComponent<pounce::RectTransform>();
  if (!rect) return;
  const pounce::PixelRect r = rect->screenRect();
  // A bar with no width has no position to read, and the division below needs a width above zero.
  if (r.width() <= 0) return;
  // A held pointer drags every frame; only a change is worth a store write.
  const float volume = std::clamp((screen.x - r.min.x) / r.width(), 0.0f, 1.0f);
  if (volume != stored()) SetVolume(volume);
}

// VolumeSlider: lets the player drag the Slider on its node to set the stored music or effects
// volume. A press or a drag sets the volume from where the pointer is across the bar (the left
// edge silent, the right edge full), applied to the mix at once; the bar and its knob show the
// stored volume whenever they are shown.
#pragma once

#include "engine/core/enum_names.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

enum class VolumeChannel { Music, Effects };

inline constexpr pounce::NameTable<VolumeChannel, 2> kVolumeChannelNames{{
    {"music", VolumeChannel::Music},
    {"effects", VolumeChannel::Effects},
}};

template <>
struct pounce::FieldTraits<VolumeChannel>
    : pounce::detail::NamedEnumFieldTraits<VolumeChannel, kVolumeChannelNames> {};

class VolumeSlider : public pounce::Selectable {
  POUNCE_COMPONENT(VolumeSlider)
 public:
  VolumeChannel channel = VolumeChannel::Music;
  /// A knob that sits across the bar at the volume (its anchors' x follow it); optional.
  pounce::Ref<pounce::RectTransform> handle;

  void start() override { showStored(); }
  void onEnable() override { showStored(); }
  void pointerDown(glm::vec2 screen) override { setFromPointer(screen); }
  void pointerDrag(glm::vec2 screen) override { setFromPointer(screen); }
  void pointerUp(glm::vec2 /*screen*/, bool /*over*/) override {}

  /// Stores `volume` (0 to 1) for the channel, applies it and moves the bar.
  void SetVolume(float volume);

  static void reflect(pounce::Reflector<VolumeSlider>& r);

 private:
  [[nodiscard]] float stored() const;
  void setFromPointer(glm::vec2 screen);
  void showStored();
};

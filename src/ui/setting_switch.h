// SettingSwitch: shows a stored switch (music, sound, vibration or captions) on the toggle beside
// it when the scene starts, so a switch turned off in an earlier run reads off. The toggle's own
// calls still do the storing when the player flips it.
#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/reflect.h"

enum class StoredSwitch { Music, Sound, Vibration, Captions };

inline constexpr pounce::NameTable<StoredSwitch, 4> kStoredSwitchNames{{
    {"music", StoredSwitch::Music},
    {"sound", StoredSwitch::Sound},
    {"vibration", StoredSwitch::Vibration},
    {"captions", StoredSwitch::Captions},
}};

template <>
struct pounce::FieldTraits<StoredSwitch>
    : pounce::detail::NamedEnumFieldTraits<StoredSwitch, kStoredSwitchNames> {};

class SettingSwitch : public pounce::Component {
  POUNCE_COMPONENT(SettingSwitch)
 public:
  StoredSwitch setting = StoredSwitch::Music;

  void start() override;

  static void reflect(pounce::Reflector<SettingSwitch>& r) {
    r.field("setting", &SettingSwitch::setting);
  }
};

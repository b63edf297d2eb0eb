// The game's default sounds, one recipe per sound name. Each recipe returns raw samples; the
// table gives the level each clip is normalised to.
#pragma once

#include "dsp.h"

#include <span>
#include <string_view>

namespace synth {

struct Recipe {
  std::string_view name;  ///< The sound name, used letter for letter as the file name.
  Signal (*make)();
  float peak;  ///< Largest sample after normalising.
  bool loops;  ///< Made to repeat seamlessly, so its ends are not faded.
};

[[nodiscard]] std::span<const Recipe> recipes();
/// The recipe named `name`, or null.
[[nodiscard]] const Recipe* findRecipe(std::string_view name);

// Creatures (creatures.cpp).
Signal makeMeow();
Signal makePurr();
Signal makeCat();
Signal makeDog();
// People (people.cpp).
Signal makeScream();
Signal makeGrunt();
// Effects (effects.cpp).
Signal makeWhoosh();
Signal makeAttack();
Signal makePour();
Signal makeEating();
Signal makeRope();
Signal makeBounce();
Signal makeCash();
// Music and jingles (music.cpp).
Signal makeMusic();
Signal makeFanfare();
Signal makeSadMotif();

}  // namespace synth

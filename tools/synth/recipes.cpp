/*
 * Ties each sound name to its render function, peak level and loop flag in one constant table,
 * which callers walk whole through recipes() or search through findRecipe().
 */
#include "recipes.h"

#include <algorithm>
#include <array>

namespace synth {
namespace {

constexpr std::array kRecipes{
    Recipe{"Music", makeMusic, 0.7f, true},
    Recipe{"cat", makeCat, 0.85f, false},
    Recipe{"WhooseTitle", makeWhoosh, 0.8f, false},
    Recipe{"attack", makeAttack, 0.85f, false},
    Recipe{"scream", makeScream, 0.85f, false},
    Recipe{"Grunt", makeGrunt, 0.85f, false},
    Recipe{"meow", makeMeow, 0.85f, false},
    Recipe{"purr", makePurr, 0.7f, true},
    Recipe{"pour", makePour, 0.75f, false},
    Recipe{"eating", makeEating, 0.8f, false},
    Recipe{"rope", makeRope, 0.8f, false},
    Recipe{"bounce", makeBounce, 0.8f, false},
    Recipe{"Dog", makeDog, 0.85f, false},
    Recipe{"GameComplete", makeFanfare, 0.8f, false},
    Recipe{"GameOver", makeSadMotif, 0.8f, false},
    Recipe{"cash", makeCash, 0.75f, false},
};

}  // namespace

// The span views static storage, so it and pointers to its entries stay valid for the whole run.
std::span<const Recipe> recipes() {
  return kRecipes;
}

const Recipe* findRecipe(std::string_view name) {
  // The match is exact and case-sensitive: "Grunt" finds its entry, while "grunt" reaches the end
  // and gives null.
  const auto* it = std::find_if(kRecipes.begin(), kRecipes.end(),
                                [&](const Recipe& r) { return r.name == name; });
  return it == kRecipes.end() ? nullptr : &*it;
}

}  // namespace synth

/*
 * Checks the chase every frame, switches the panel to match and writes the rounded gap into the
 * label. shown_ carries the last written number between frames, so the text is formatted again
 * only when that number changes.
 */
#include "actors/dog_distance.h"

#include "actors/dog.h"
#include "cat/cat_controller.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace {
const pounce::ComponentRegistration<DogDistance> dogDistanceRegistration;
}  // namespace

void DogDistance::reflect(pounce::Reflector<DogDistance>& r) {
  r.field("dog", &DogDistance::dog)
      .field("panel", &DogDistance::panel)
      .field("label", &DogDistance::label);
}

void DogDistance::update() {
  const GameManager* game = GameManager::Instance.get();
  const bool chasing = dog && dog->isFollow && dog->cat && dog->node().activeInHierarchy() &&
                       !(game && game->gameEnd);
  if (panel && panel->activeSelf() != chasing) panel->setActive(chasing);
  if (!chasing || !label) return;
  // Rounds to the nearest whole unit: a gap of 4.4 shows 4 and 4.6 shows 5.
  const int metres = static_cast<int>(
      std::lround(glm::distance(dog->node().position(), dog->cat->node().position())));
  // shown_ starts at -1, which no distance rounds to, so the first reading is written.
  if (metres == shown_) return;
  shown_ = metres;
  label->setText(fmt::format("DOG {} m BEHIND", metres));
}

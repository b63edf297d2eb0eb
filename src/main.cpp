// Pounce: the game's executable. The engine runs it; the game adds its components.
#include "engine/app/application.h"
#include "game/level_listing.h"
#include "game_components.h"

int main(int argc, char** argv) {
  pounce::GameDefinition game;
  game.registerComponents = registerGameComponents;
  game.describeLevels = describeLevels;
  return pounce::runApplication(argc, argv, game);
}

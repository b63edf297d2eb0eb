// pounce_navbake: bakes the navigation mesh of every NavMeshSurface in a scene file into the
// assets folder, from the level's static solid colliders.
// Usage: pounce_navbake ASSETS_DIR SCENE_FILE [STAMP_FILE]
//   The stamp file, written last on success, lists what was baked (the build's record of it).
#include "engine/app/engine_components.h"
#include "engine/nav/scene_bake.h"
#include "game_components.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: pounce_navbake ASSETS_DIR SCENE_FILE [STAMP_FILE]\n");
    return 2;
  }
  pounce::ComponentRegistry registry;
  pounce::AssetLibrary assets;
  pounce::registerEngineComponents(registry, assets);
  registerGameComponents(registry);
  assets.setRoot(argv[1]);
  const pounce::SceneBakeReport report = pounce::bakeScene(argv[2], registry, assets);
  for (const std::string& p : report.problems)
    std::fprintf(stderr, "pounce_navbake: %s\n", p.c_str());
  if (!report.ok()) return 1;
  if (argc == 4) {
    std::ofstream stamp(argv[3], std::ios::trunc);
    for (const std::string& line : report.written) stamp << line << '\n';
    if (!stamp.flush()) {
      std::fprintf(stderr, "pounce_navbake: %s: cannot be written\n", argv[3]);
      return 1;
    }
  }
  return 0;
}

// The bundled house loaded in-process over the real engine services (headless), for checks of
// what the interface shows: label texts, tints, anchors. The file is the one the build copies
// into its assets folder.
#pragma once

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/scene/asset_library.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

#include <string>

namespace pounce::testing {

struct HouseWorld {
  ComponentRegistry registry;
  AssetLibrary assets;
  GameWorld world;

  /// Settings in `dataDir`, or in a fresh temporary folder when it is empty.
  explicit HouseWorld(const std::filesystem::path& dataDir = {});

  /// The component of type T on the node at `path`; fails the test when there is none.
  template <class T>
  T& component(const std::string& path) {
    Node* n = world.scene().find(path);
    if (!n) throw std::runtime_error("no node " + path);
    T* c = n->getComponent<T>();
    if (!c) throw std::runtime_error("no " + std::string(T::TypeName) + " on " + path);
    return *c;
  }
};

}  // namespace pounce::testing

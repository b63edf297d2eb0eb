// The engine's own components and asset loaders, registered once for scene files to use.
#pragma once

#include "engine/core/registry.h"
#include "engine/scene/scene.h"

namespace pounce {

void registerEngineComponents(ComponentRegistry& registry, AssetLibrary& assets);

}  // namespace pounce

/*
 * Connects navigation to the engine: component types go to the registry, NavMesh::load to the
 * asset library.
 */
#include "engine/core/registry.h"
#include "engine/nav/nav.h"
#include "engine/scene/asset_library.h"

namespace pounce {

void registerNavComponents(ComponentRegistry& registry, AssetLibrary& assets) {
  registry.add<NavMeshSurface>().add<NavMeshAgent>().add<WaypointFollower>();
  assets.addLoader<NavMesh>(NavMesh::load);
}

}  // namespace pounce

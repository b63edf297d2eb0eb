// Navigation: walkers that find their way over a level's floor around its furniture.
//
// A level's root carries a NavMeshSurface naming a navigation mesh, baked at build time from the
// level's static solid colliders (tools/navbake, with Recast) into an asset that every scene
// load shares. A NavMeshAgent walks its node over the mesh of the surface above it (Detour
// queries and steering of our own); a WaypointFollower leads the agent on its node through the
// scene's waypoints. A scene load checks each surface's mesh against the colliders it was baked
// from, so a stale or missing bake is a load problem. See docs/navigation.md.
#pragma once

#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/waypoint_follower.h"

namespace pounce {

class AssetLibrary;
class ComponentRegistry;

/// The three components, and the loader of navigation mesh assets.
void registerNavComponents(ComponentRegistry& registry, AssetLibrary& assets);

}  // namespace pounce

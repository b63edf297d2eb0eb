// Render module: OpenGL 3.3 drawing of the scene (meshes, materials, camera, light, shadows,
// particles), the 2D painter the interface draws with, the Screen service and screenshots.
// The components and the Screen are plain data and work headless; only Renderer needs GL.
#pragma once

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter2d.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"

namespace pounce {

class ComponentRegistry;

/// Adds MeshRenderer, Camera, Light, ShadowCaster and ParticleEffect to a registry.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace pounce

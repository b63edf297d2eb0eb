// Renderer: the frame's drawing (the render phase of the frame loop). It draws, with the
// scene's main camera and its one light:
//   1. opaque mesh renderers, front faces only;
//   2. the soft shadow discs under shadow casters;
//   3. blended mesh renderers, farthest first;
//   4. particles as camera-facing billboards, farthest first (additive ones last);
//   5. the overlay steps (the interface) with the 2D painter, on top of everything.
// With no camera the screen is cleared to `fallbackClearColor` and only overlays are drawn.
//
// Lifetime: create it once the window's GL context is current and destroy it before the
// window. Give it to the frame loop (addSystem) and offer its overlays as a service:
// services.provide<Overlays>(&renderer->overlays()).
#pragma once

#include "engine/core/system.h"
#include "engine/render/gl_painter.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter2d.h"
#include "engine/render/screen.h"
#include "engine/render/shader_program.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pounce {

class Camera;
class Light;
class ParticleEffect;
class ShadowCaster;

/// Counts from the last frame, for benchmarks and tests.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int opaque = 0;       ///< opaque mesh renderers drawn
  int transparent = 0;  ///< blended mesh renderers drawn
  int shadows = 0;
  int particles = 0;
  int culled = 0;  ///< mesh renderers left out as wholly outside the view
};

class Renderer : public System {
 public:
  /// Builds the shaders for `target` (the context's dialect); null with `error` when one fails.
  /// The particle shader waits for the first particle drawn; if it fails then, one error is
  /// logged and particles are not drawn.
  [[nodiscard]] static std::unique_ptr<Renderer> create(Screen& screen, std::string& error,
                                                        GlslTarget target = GlslTarget::Core330);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer() override;

  void render(Scene& scene) override;
  /// Draws one small scene of the kinds of surface a first frame has (opaque, mirrored and
  /// blended meshes, a shadow disc, the painter's shapes and glyphs), so a software GL driver
  /// builds their shader code before that frame, e.g. while the scene loads on another thread.
  /// Particles are left to their first use: a start-up should not wait for them. The overlays
  /// are not drawn. The next frame clears what it leaves in the back buffer.
  void warmUp();

  [[nodiscard]] Overlays& overlays() noexcept { return overlays_; }
  [[nodiscard]] Painter2D& painter() noexcept { return *painter_; }
  [[nodiscard]] const RenderStats& stats() const noexcept { return stats_; }
  [[nodiscard]] const Screen& screen() const noexcept { return screen_; }

  glm::vec4 fallbackClearColor{0.08f, 0.09f, 0.12f, 1.0f};  ///< the clear colour with no camera

 private:
  // The clear and the 3D part of a frame.
  void drawWorld(Scene& scene);

  struct Item {
    const MeshRenderer* renderer;
    std::size_t mesh;  // in meshes_
    bool mirrored;     // its transform turns triangles the other way on screen
    glm::mat4 model;
    float depth;  // along the camera's forward axis
    /// Items with the same key are drawn together.
    [[nodiscard]] std::size_t batchKey() const noexcept { return mesh * 2 + (mirrored ? 1 : 0); }
  };
  // One mesh renderer's (or shadow disc's) part of a draw, as the lit shader's instance
  // attributes read it.
  struct Instance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    glm::vec3 emission;
    glm::vec2 glossUnlit;
    float disc;  // 1 for a shadow disc, which fades to its rim
  };
  struct Surface {  // an opaque mesh a shadow disc may lie on
    const MeshRenderer* renderer;
    Bounds bounds;
  };
  struct LightSetup {
    glm::vec3 direction;
    glm::vec3 color;
    glm::vec3 ambient;
  };
  static_assert(sizeof(Instance) == 35 * sizeof(float), "instance attributes are packed");
  struct CachedMesh {
    MeshShape unit;
    int segments;  // 0 for shapes that are not round
    std::unique_ptr<GpuMesh> mesh;
  };

  Renderer(Screen& screen, GlslTarget target) : screen_(screen), target_(target) {}
  /// The cached mesh (made on first use) in meshes_.
  std::size_t meshIndex(const MeshShape& unit, int segments);
  /// Segments for a round mesh by its size on screen; 0 for boxes and planes.
  static int segmentsFor(const MeshRenderer& renderer, const Bounds& world, float depth,
                         float pixelsPerMetre, bool orthographic);
  /// Makes the lit shader current with the frame's camera and light.
  void useLit(const glm::mat4& viewProj, const LightSetup& light, const glm::vec3& eye) const;
  void drawItems(const std::vector<Item>& items, const glm::mat4& viewProj, const LightSetup& light,
                 const glm::vec3& eye);
  /// Sends instances_ to the instance buffer.
  void uploadInstances() const;
  /// Points the bound mesh's instance attributes at instances_ from `first` on.
  void pointInstances(std::size_t first) const;
  void drawShadows(const std::vector<const ShadowCaster*>& casters,
                   const std::vector<Surface>& surfaces, const glm::mat4& viewProj,
                   const LightSetup& light, const glm::vec3& eye);
  /// The particle shader, built on first use; false (with one error logged) when it fails.
  bool particleProgram();
  void drawParticles(const std::vector<const ParticleEffect*>& effects, const Camera& camera,
                     const glm::mat4& viewProj);
  static LightSetup lightOf(const Light* light);

  Screen& screen_;
  GlslTarget target_;
  std::unique_ptr<ShaderProgram> lit_;
  std::unique_ptr<ShaderProgram> particle_;
  bool particleRefused_ = false;
  std::unique_ptr<GlPainter> painter_;
  std::vector<CachedMesh> meshes_;
  unsigned instanceVbo_ = 0;
  std::vector<Instance> instances_;
  unsigned particleVao_ = 0;
  unsigned particleVbo_ = 0;
  std::vector<float> particleVertices_;
  Overlays overlays_;
  RenderStats stats_;
};

}  // namespace pounce

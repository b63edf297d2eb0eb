/*
 * Turns a scene into one frame of OpenGL calls. render() runs drawWorld() first, then lets the
 * overlay steps paint over the result. drawWorld() sorts the active components into lists and
 * draws them as opaque items, shadow discs, blended items and particles, in that order, because
 * the later passes blend over what is already there. Items and discs travel as Instance records
 * through one shared buffer and the lit shader; particles have their own buffer and a shader built
 * on demand. create() needs a current GL context.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/gl_api.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_context.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/shader_sources.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pounce {
namespace {

// Light when the scene has none: from above, a little from the left and behind the viewer.
constexpr glm::vec3 kDefaultLightTravel{0.35f, -0.8f, 0.45f};
constexpr glm::vec3 kDefaultAmbient{0.38f, 0.4f, 0.46f};

// One particle corner: centre xyz, corner xy, size, colour rgba.
constexpr int kParticleFloats = 10;

std::unique_ptr<ShaderProgram> buildShader(const ShaderSource& s, GlslTarget target,
                                           std::string& error) {
  return ShaderProgram::build(s.name, s.vertex, s.fragment, target, error);
}

}  // namespace

// Returns null when the lit or the painter shader fails. The half-built renderer is then
// destroyed, and its destructor turns the context-live flag off again.
std::unique_ptr<Renderer> Renderer::create(Screen& screen, std::string& error, GlslTarget target) {
  gl::setContextLive(true);
  std::unique_ptr<Renderer> r(new Renderer(screen, target));
  r->lit_ = buildShader(litShader(), target, error);
  std::unique_ptr<ShaderProgram> painter;
  // Skipped after a lit failure, so `error` still tells of the first shader that failed.
  if (r->lit_) painter = buildShader(painterShader(), target, error);
  if (!painter) return nullptr;
  r->painter_ = std::make_unique<GlPainter>(std::move(painter));

  // Only the particle array gets its layout here. Instance attributes are set before each draw by
  // pointInstances().
  glGenBuffers(1, &r->instanceVbo_);
  glGenVertexArrays(1, &r->particleVao_);
  glGenBuffers(1, &r->particleVbo_);
  glBindVertexArray(r->particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->particleVbo_);
  const GLsizei stride = kParticleFloats * sizeof(float);
  // Floats per attribute in the order of the vertex: centre, corner, size, colour. They must add
  // up to kParticleFloats (3 + 2 + 1 + 4 = 10), and give byte offsets 0, 12, 20 and 24.
  const int counts[4] = {3, 2, 1, 4};
  std::size_t offset = 0;
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, counts[i], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    offset += std::size_t(counts[i]) * sizeof(float);
  }
  glBindVertexArray(0);
  return r;
}

Renderer::~Renderer() {
  if (gl::contextLive() && particleVao_) {
    glDeleteBuffers(1, &particleVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &particleVao_);
  }
  // Released by hand because members are otherwise destroyed after this body, when the context
  // flag is already off.
  meshes_.clear();
  painter_.reset();
  lit_.reset();
  particle_.reset();
  gl::setContextLive(false);
}

// Finds the mesh in the cache or generates it on first use. Callers keep the index, which stays
// good when push_back moves the entries.
std::size_t Renderer::meshIndex(const MeshShape& unit, int segments) {
  // Segments mean nothing to a shape that is not round; forcing 0 keeps it from being cached
  // twice.
  if (!isRound(unit.kind)) segments = 0;
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    if (meshes_[i].unit == unit && meshes_[i].segments == segments) return i;
  }
  meshes_.push_back(
      CachedMesh{unit, segments, std::make_unique<GpuMesh>(generateMesh(unit, segments))});
  return meshes_.size() - 1;
}

// Picks the detail from the size on screen, using the diagonal of the world bounds. A diagonal of
// 1 at depth 10 with 1000 pixels per metre covers about 100 pixels, which is compared with
// kFineFromPixels. A depth at or behind the eye is raised to 0.001, so such a shape counts as
// large.
int Renderer::segmentsFor(const MeshRenderer& renderer, const Bounds& world, float depth,
                          float pixelsPerMetre, bool orthographic) {
  if (!isRound(renderer.mesh)) return 0;
  const float across = glm::length(world.max - world.min) * pixelsPerMetre;
  const float pixels = orthographic ? across : across / std::max(depth, 1e-3f);
  return pixels >= kFineFromPixels ? kFineSegments : kCoarseSegments;
}

Renderer::LightSetup Renderer::lightOf(const Light* light) {
  if (!light)
    return {glm::normalize(kDefaultLightTravel), glm::vec3(1.0f, 0.97f, 0.92f), kDefaultAmbient};
  // Intensity scales the direct colour only; the ambient colour is used as it is.
  return {light->node().forward(), glm::vec3(light->color) * light->intensity,
          glm::vec3(light->ambientColor)};
}

void Renderer::render(Scene& scene) {
  drawWorld(scene);
  painter_->begin(screen_.size());
  overlays_.drawAll(*painter_);
  painter_->end();
  // Added after drawWorld(), which resets the stats at its start.
  stats_.drawCalls += painter_->batches();
  glBindVertexArray(0);
}

void Renderer::drawWorld(Scene& scene) {
  gl::checkThread("the renderer drew a scene");
  stats_ = RenderStats{};
  const glm::vec2 size = screen_.size();
  glViewport(0, 0, screen_.width(), screen_.height());
  // glClear obeys the scissor box and the depth mask, so both are opened first; otherwise old
  // colour or depth could survive into this frame.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  Camera* camera = Camera::main(scene);
  // Without a main camera the frame is only cleared, to fallbackClearColor, and the overlays still
  // draw.
  const glm::vec4 clear = camera ? camera->backgroundColor : fallbackClearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    const glm::mat4 viewProj = camera->projectionMatrix(size) * camera->viewMatrix();
    const glm::vec3 eye = camera->node().position();
    const glm::vec3 forward = camera->node().forward();
    // How many pixels a metre covers, one metre in front of the camera (at any distance when
    // orthographic): round shapes far away or small get fewer segments.
    const float pixelsPerMetre =
        camera->orthographic ? size.y / (2.0f * camera->orthographicSize)
                             : size.y / (2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f));

    const Light* light = nullptr;
    std::vector<Item> opaque, blended;
    std::vector<Surface> surfaces;
    const Frustum frustum(viewProj);
    std::vector<const ParticleEffect*> effects;
    std::vector<const ShadowCaster*> casters;
    for (Component* c : scene.components()) {
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
        const MeshRecipe recipe = meshRecipe(mr->shape());
        // Applied to a vertex from right to left: the recipe's scale sizes the unit mesh, then
        // `center` shifts it, then the node places it. The scale therefore does not stretch
        // `center`, and shapes of different sizes can share one cached mesh.
        const glm::mat4 model =
            glm::scale(glm::translate(mr->node().worldMatrix(), mr->center), recipe.scale);
        const Bounds world = mr->worldBounds();
        const bool isBlended = mr->drawnMaterial().blended();
        // Opaque bounds stay as shadow surfaces even when out of view: a disc may show.
        if (!isBlended) surfaces.push_back({mr, world});
        if (!frustum.mayShow(world)) {
          stats_.culled += 1;
          continue;
        }
        // Distance along the view direction, not straight to the eye. It serves the choice of
        // segments here and the sorting below.
        const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
        const int segments = segmentsFor(*mr, world, depth, pixelsPerMetre, camera->orthographic);
        // A negative determinant means the transform mirrors the mesh, as a scale of (-1, 1, 1)
        // does, and so flips its winding.
        Item item{mr, meshIndex(recipe.unit, segments), glm::determinant(glm::mat3(model)) < 0.0f,
                  model, depth};
        (isBlended ? blended : opaque).push_back(item);
      } else if (auto* pe = dynamic_cast<ParticleEffect*>(c)) {
        if (!pe->particles().empty()) effects.push_back(pe);
      } else if (auto* sc = dynamic_cast<ShadowCaster*>(c)) {
        // Leaving out zero distances also protects the division by maxDistance in drawShadows().
        if (sc->maxDistance > 0.0f) casters.push_back(sc);
      } else if (auto* l = dynamic_cast<Light*>(c); l && !light) {
        // The first active light in component order is used; further ones are ignored.
        light = l;
      }
    }
    const LightSetup lighting = lightOf(light);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // One draw per mesh, near to far inside it so hidden surfaces fail the depth test early:
    // a software rasteriser pays more for each draw than for the fragments.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
      if (a.batchKey() != b.batchKey()) return a.batchKey() < b.batchKey();
      return a.depth < b.depth;
    });
    drawItems(opaque, viewProj, lighting, eye);
    stats_.opaque = int(opaque.size());

    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // From here on depth is tested but not written, so blended surfaces do not hide one another.
    glDepthMask(GL_FALSE);
    drawShadows(casters, surfaces, viewProj, lighting, eye);

    // Far to near; only neighbours in that order share a draw.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    drawItems(blended, viewProj, lighting, eye);
    stats_.transparent = int(blended.size());

    // Particles come after every blended item, whatever their depths, so they cover blended
    // surfaces that stand nearer.
    drawParticles(effects, *camera, viewProj);
    // Puts back the depth mask and GL's default winding, which the passes above changed.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
  }
}

// Sets what a whole pass shares. Whatever differs between objects goes into Instance instead.
void Renderer::useLit(const glm::mat4& viewProj, const LightSetup& light,
                      const glm::vec3& eye) const {
  lit_->use();
  lit_->set("uViewProj", viewProj);
  lit_->set("uLightDir", glm::normalize(light.direction));
  lit_->set("uLightColor", light.color);
  lit_->set("uAmbient", light.ambient);
  lit_->set("uCameraPos", eye);
}

// Packs all items into one upload, then issues a draw for each run of neighbours with equal batch
// keys. The order of the items is kept, which the blended pass relies on: keys A A B A make three
// draws, starting at 0, 2 and 3.
void Renderer::drawItems(const std::vector<Item>& items, const glm::mat4& viewProj,
                         const LightSetup& light, const glm::vec3& eye) {
  if (items.empty()) return;
  useLit(viewProj, light, eye);
  instances_.clear();
  instances_.reserve(items.size());
  for (const Item& item : items) {
    const Material& m = item.renderer->drawnMaterial();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. The
    // last value, 0, marks an ordinary mesh; drawShadows() passes 1 there.
    instances_.push_back(Instance{
        item.model, glm::inverseTranspose(glm::mat3(item.model)), m.color(),
        m.hasColor("EmissionColor") ? glm::vec3(m.getColor("EmissionColor")) : glm::vec3(0.0f),
        glm::vec2(m.glossiness, m.unlit ? 1.0f : 0.0f), 0.0f});
  }
  uploadInstances();

  for (std::size_t first = 0; first < items.size();) {
    std::size_t end = first + 1;
    while (end < items.size() && items[end].batchKey() == items[first].batchKey()) ++end;
    // The run takes its mesh and winding from its first item, so batchKey() has to differ wherever
    // either of these does.
    const Item& item = items[first];
    // Our triangles are clockwise on screen; a mirrored transform turns them the other way.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    const GpuMesh& mesh = *meshes_[item.mesh].mesh;
    mesh.bind();
    // OpenGL 3.3 has no draw call with a base instance, so the attribute pointers are moved to the
    // run's first record instead.
    pointInstances(first);
    mesh.drawInstances(int(end - first));
    stats_.drawCalls += 1;
    stats_.triangles += mesh.triangles() * int(end - first);
    first = end;
  }
}

// Replaces the whole store at each call, so draws already issued keep the data they were given.
void Renderer::uploadInstances() const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
}

// Call with the mesh already bound: the attribute setup is recorded in the bound vertex array.
// Each pointer also captures the buffer bound at that moment, hence the bind here.
void Renderer::pointInstances(std::size_t first) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = first * sizeof(Instance);
  auto attribute = [base](GLuint location, GLint floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offset));
    // A divisor of 1 steps the attribute once per instance rather than once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // The locations are the lit shader's: a mat4 takes four, a mat3 three.
  for (GLuint c = 0; c < 4; ++c)
    attribute(2 + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
  for (GLuint c = 0; c < 3; ++c)
    attribute(6 + c, 3, offsetof(Instance, normalMatrix) + c * sizeof(glm::vec3));
  attribute(9, 4, offsetof(Instance, color));
  attribute(10, 3, offsetof(Instance, emission));
  attribute(11, 2, offsetof(Instance, glossUnlit));
  attribute(12, 1, offsetof(Instance, disc));
}

// Lays a flat dark disc under each caster and draws them all at once. It refills the instance list
// that drawItems() uses, which is fine because each pass uploads and draws before the next one
// starts.
void Renderer::drawShadows(const std::vector<const ShadowCaster*>& casters,
                           const std::vector<Surface>& surfaces, const glm::mat4& viewProj,
                           const LightSetup& light, const glm::vec3& eye) {
  instances_.clear();
  for (const ShadowCaster* caster : casters) {
    const glm::vec3 at = caster->node().position();
    // The highest surface top under the caster (its own meshes aside), else the ground at 0.
    float ground = 0.0f;
    bool found = false;
    for (const Surface& surface : surfaces) {
      const Node& owner = surface.renderer->node();
      if (&owner == &caster->node() || owner.isDescendantOf(caster->node())) continue;
      const Bounds& b = surface.bounds;
      // Only bounding boxes are compared. The 0.05 of slack lets a caster sunk slightly into a
      // surface still land on it: at height 1, a top of 1.04 counts and one of 1.06 does not.
      if (at.x < b.min.x || at.x > b.max.x || at.z < b.min.z || at.z > b.max.z ||
          b.max.y > at.y + 0.05f)
        continue;
      // `found` lets a first surface below 0 replace the default ground; a lone top at -2 would
      // otherwise lose to 0.
      if (!found || b.max.y > ground) ground = b.max.y;
      found = true;
    }
    const float height = at.y - ground;
    if (height < -0.05f || height >= caster->maxDistance) continue;
    // Height makes the disc fainter and wider. With radius 0.5, maxDistance 4 and height 2, fade
    // is 0.5 and across is 1.0 * 1.5 = 1.5.
    const float fade = 1.0f - std::max(height, 0.0f) / caster->maxDistance;
    const float across = caster->radius * 2.0f * (1.0f + 0.25f * std::max(height, 0.0f));
    // Just over the surface, parallel to it and drawn after it with a less-or-equal depth test:
    // the disc wins without a polygon offset (whose setup code a software driver builds apart).
    const glm::mat4 model = glm::scale(
        glm::translate(glm::mat4(1.0f), {at.x, ground + 0.005f, at.z}), {across, 1.0f, across});
    // Black, with the fade in alpha, and unlit so the lights do not change it. The model's y scale
    // of 1 keeps the matrix invertible for the normals.
    instances_.push_back(Instance{model, glm::inverseTranspose(glm::mat3(model)),
                                  glm::vec4(0.0f, 0.0f, 0.0f, caster->strength * fade),
                                  glm::vec3(0.0f), glm::vec2(0.0f, 1.0f), 1.0f});
  }
  if (instances_.empty()) return;
  useLit(viewProj, light, eye);
  uploadInstances();
  // The winding is still whatever drawItems() last set, so culling is switched off rather than
  // depend on it.
  glDisable(GL_CULL_FACE);
  const GpuMesh& disc = *meshes_[meshIndex(MeshShape{MeshKind::Plane}, 0)].mesh;
  disc.bind();
  pointInstances(0);
  disc.drawInstances(int(instances_.size()));
  stats_.drawCalls += 1;
  stats_.triangles += disc.triangles() * int(instances_.size());
  stats_.shadows += int(instances_.size());
  glEnable(GL_CULL_FACE);
}

// Tries the build once. A failure is remembered, so later frames neither compile again nor repeat
// the log message.
bool Renderer::particleProgram() {
  if (particle_ || particleRefused_) return particle_ != nullptr;
  // Built at the first particle rather than before the first frame, which has none.
  std::string error;
  particle_ = buildShader(particleShader(), target_, error);
  if (!particle_) {
    log::error(error + "; particles are not drawn");
    particleRefused_ = true;
  }
  return particle_ != nullptr;
}

void Renderer::drawParticles(const std::vector<const ParticleEffect*>& effects,
                             const Camera& camera, const glm::mat4& viewProj) {
  if (effects.empty()) return;
  const glm::vec3 eye = camera.node().position();
  const glm::vec3 forward = camera.node().forward();
  struct Sprite {
    const ParticleEffect* effect;
    const ParticleEffect::Particle* particle;
    float depth;
  };
  // The sprites point into the effects' own particle lists, which must not change until the
  // vertices are written.
  std::vector<Sprite> sprites;
  for (const ParticleEffect* e : effects) {
    for (const auto& p : e->particles())
      sprites.push_back({e, &p, glm::dot(p.position - eye, forward)});
  }
  // Blended ones far to near, then the additive ones (whose order does not matter).
  std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
    if (a.effect->additive != b.effect->additive) return !a.effect->additive;
    return a.depth > b.depth;
  });

  particleVertices_.clear();
  particleVertices_.reserve(sprites.size() * 6 * kParticleFloats);
  // Stays at the end when nothing is additive, which makes the second draw empty. With 3 blended
  // and 2 additive sprites it becomes 3, and the draws cover vertices 0 to 17 and 18 to 29.
  std::size_t firstAdditive = sprites.size();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    if (s.effect->additive && firstAdditive == sprites.size()) firstAdditive = i;
    const glm::vec4 c = s.effect->colorOf(*s.particle);
    const float size = s.effect->sizeOf(*s.particle);
    const glm::vec3 p = s.particle->position;
    // Two triangles per sprite. Centre, size and colour repeat in all six vertices; only the
    // corner differs.
    static constexpr float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners) {
      particleVertices_.insert(particleVertices_.end(),
                               {p.x, p.y, p.z, k[0], k[1], size, c.r, c.g, c.b, c.a});
    }
  }

  if (!particleProgram()) return;
  particle_->use();
  particle_->set("uViewProj", viewProj);
  particle_->set("uCameraRight", camera.node().right());
  particle_->set("uCameraUp", camera.node().up());
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices_.size() * sizeof(float)),
               particleVertices_.data(), GL_STREAM_DRAW);
  auto draw = [&](std::size_t from, std::size_t to, bool additive) {
    if (from >= to) return;
    particle_->set("uAdditive", additive ? 1.0f : 0.0f);
    if (additive) {
      // Adds the colour at full weight and leaves the target's alpha alone. Source alpha plays no
      // part in this blend, and uAdditive tells the shader which mode is on.
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDrawArrays(GL_TRIANGLES, GLint(from * 6), GLsizei((to - from) * 6));
    stats_.drawCalls += 1;
    stats_.triangles += int(to - from) * 2;
  };
  draw(0, firstAdditive, false);
  draw(firstAdditive, sprites.size(), true);
  // Returns to the blending and culling that drawWorld() had set before this pass.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  stats_.particles = int(sprites.size());
}

}  // namespace pounce

// Renderer::warmUp: a scene with one of each kind of surface, drawn once.
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/platform/gl_api.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace pounce {
namespace {

void addBox(Scene& scene, glm::vec3 at, glm::vec3 scale, float alpha) {
  Node& node = scene.createNode("Box");
  node.setPosition(at);
  node.setLocalScale(scale);
  node.addComponent<MeshRenderer>().material().setColor({0.5f, 0.5f, 0.5f, alpha});
}

}  // namespace

void Renderer::warmUp() {
  Services services;
  Scene scene(services);
  Node& eye = scene.createNode("Camera");
  eye.setPosition({0.0f, 1.0f, -4.0f});
  eye.addComponent<Camera>();
  scene.createNode("Light").addComponent<Light>();
  addBox(scene, {0, 0, 0}, {1, 1, 1}, 1.0f);
  addBox(scene, {1, 0, 0}, {-1, 1, 1}, 1.0f);  // mirrored
  addBox(scene, {0, 0, -1}, {1, 1, 1}, 0.5f);  // blended
  Node& caster = scene.createNode("Caster");
  caster.setPosition({0.0f, 1.0f, 0.0f});
  caster.addComponent<ShadowCaster>();
  drawWorld(scene);

  // The painter's shapes and glyphs sample the same kind of texture: one draw warms both.
  painter_->begin(screen_.size());
  painter_->fillRoundedRect(PixelRect{{0, 0}, {4, 4}}, 1.0f, {1, 1, 1, 0.5f});
  painter_->end();
  glBindVertexArray(0);
}

}  // namespace pounce

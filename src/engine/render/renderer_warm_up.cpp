// Renderer::warmUp: a scene with one of each kind of surface, drawn once.
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/texture2d.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace pounce {
namespace {

void addBox(Scene& scene, glm::vec3 at, glm::vec3 scale, float alpha) {
  Node& node = scene.createNode("Box");
  node.setPosition(at);
  node.setLocalScale(scale);
  node.addComponent<MeshRenderer>().material().setColor({0.5f, 0.5f, 0.5f, alpha});
}

void addSparks(Scene& scene, bool additive) {
  Node& node = scene.createNode("Sparks");
  node.setPosition({0.0f, 1.0f, 0.0f});
  auto& sparks = node.addComponent<ParticleEffect>();
  sparks.additive = additive;
  sparks.burstCount = 1;
  sparks.play();
  sparks.simulate(0.01f);
}

std::shared_ptr<Texture2D> blankTexture(int width, int height) {
  return Texture2D::fromRgba(width, height,
                             std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255));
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

  // Textures of power-of-two sizes and of other sizes take different code.
  const auto square = blankTexture(4, 4);
  const auto oblong = blankTexture(3, 5);
  painter_->begin(screen_.size());
  painter_->fillRoundedRect(PixelRect{{0, 0}, {4, 4}}, 1.0f, {1, 1, 1, 0.5f});
  painter_->drawTexture(PixelRect{{0, 0}, {4, 4}}, *square, {1, 1, 1, 1});
  painter_->drawTexture(PixelRect{{0, 0}, {3, 5}}, *oblong, {1, 1, 1, 1});
  const auto glyphs = Texture2D::fromCoverage(4, 4, std::vector<std::uint8_t>(16, 255));
  painter_->drawTexture(PixelRect{{0, 0}, {4, 4}}, *glyphs, {1, 1, 1, 1});  // the text's kind
  painter_->end();
  glBindVertexArray(0);
}

}  // namespace pounce

/*
 * Turns a camera's node pose and lens fields into matrices, and maps points between world and
 * screen with them. screenPointToRay and worldToScreenPoint both build on projectionMatrix times
 * viewMatrix, the first through its inverse, so they agree as long as they get the same screen
 * size. No matrix is cached: each call reads the node and the fields afresh.
 */
#include "engine/render/camera.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/render/screen.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace pounce {

void Camera::reflect(Reflector<Camera>& r) {
  r.field("fieldOfView", &Camera::fieldOfView)
      .range(1.0, 179.0)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .range(1.0e-4, 1.0e6)
      .field("farClipPlane", &Camera::farClipPlane)
      .range(1.0e-3, 1.0e7)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .range(1.0e-4, 1.0e6)
      .field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main(const Scene& scene) {
  Camera* first = nullptr;
  for (Component* c : scene.components()) {
    auto* cam = dynamic_cast<Camera*>(c);
    if (!cam || !cam->alive() || !cam->isActiveAndEnabled()) continue;
    // A tagged camera ends the search at once; the first untagged one is held back until the list
    // runs out.
    if (cam->node().compareTag(MainTag)) return cam;
    if (!first) first = cam;
  }
  return first;
}

glm::vec2 Camera::screenSize() const {
  if (const Screen* s = services().find<Screen>()) return s->size();
  return {float(Screen::DefaultWidth), float(Screen::DefaultHeight)};
}

glm::mat4 Camera::viewMatrix() const {
  // The node's scale is left out, so it cannot stretch the view.
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(glm::vec2 screen) const {
  const float aspect = screen.x / std::max(screen.y, 1.0f);
  const float nearPlane = std::max(nearClipPlane, 1.0e-4f);
  // Keeps the depth range from collapsing: near 2 and far 1 give a far plane of 2.002.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  if (orthographic) {
    const float h = orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect,
                               nearPlane, farPlane);
}

Ray Camera::screenPointToRay(glm::vec2 pixel, glm::vec2 screen) const {
  const glm::mat4 inv = glm::inverse(projectionMatrix(screen) * viewMatrix());
  // Pixel (540, 960) on a 1080x1920 screen gives (0, 0), the centre of the view; neither side of
  // the screen may be zero.
  const glm::vec2 ndc = pixel / screen * 2.0f - 1.0f;
  auto unproject = [&](float z) {
    const glm::vec4 p = inv * glm::vec4(ndc, z, 1.0f);
    return glm::vec3(p) / p.w;
  };
  const glm::vec3 nearPoint = unproject(-1.0f);
  const glm::vec3 farPoint = unproject(1.0f);
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
  const glm::vec4 clip = projectionMatrix(screen) * viewMatrix() * glm::vec4(world, 1.0f);
  // Measured along the forward axis because clip-space z is not a distance in metres.
  const float depth = glm::dot(world - node().position(), node().forward());
  // Behind the camera w is negative; dividing still mirrors the point the usual way.
  const glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0.0f ? clip.w : 1.0e-6f);
  return {(ndc.x + 1.0f) * 0.5f * screen.x, (ndc.y + 1.0f) * 0.5f * screen.y, depth};
}

}  // namespace pounce

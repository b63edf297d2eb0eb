// Camera: where the scene is seen from. It looks along its node's +z with +y up; the view is
// left-handed (x right, y up, z forward, away from the viewer), projected with GLM's
// left-handed matrices, so nothing is flipped anywhere.
//
// Screen points are pixels with the origin at the lower-left corner, on the Screen service's
// size (its 1080x1920 default when none is provided, e.g. headless without one).
// Camera::main(scene) is the scene's main camera: the first enabled camera (in creation
// order) on an active node tagged "MainCamera", or else the first enabled camera on an active
// node; null when there is none.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pounce {

class Scene;

class Camera : public Component {
  POUNCE_COMPONENT(Camera)

 public:
  static constexpr const char* MainTag = "MainCamera";
  static void reflect(Reflector<Camera>& r);

  float fieldOfView = 60.0f;     ///< vertical, degrees (perspective)
  float nearClipPlane = 0.3f;    ///< metres
  float farClipPlane = 1000.0f;  ///< metres
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view's height, metres (orthographic)
  glm::vec4 backgroundColor{0.55f, 0.72f, 0.86f, 1.0f};  ///< the clear colour, rgba

  [[nodiscard]] static Camera* main(const Scene& scene);

  /// The size of the screen it draws to, in pixels (the Screen service, else its default).
  [[nodiscard]] glm::vec2 screenSize() const;
  [[nodiscard]] glm::mat4 viewMatrix() const;
  [[nodiscard]] glm::mat4 projectionMatrix(glm::vec2 screen) const;

  /// The ray from the near plane through a screen pixel (lower-left origin) into the scene.
  [[nodiscard]] Ray screenPointToRay(glm::vec2 pixel) const {
    return screenPointToRay(pixel, screenSize());
  }
  [[nodiscard]] Ray screenPointToRay(glm::vec2 pixel, glm::vec2 screen) const;
  /// A world point on screen: x, y in pixels (lower-left origin), z its distance in front of
  /// the camera along its forward axis (negative behind it).
  [[nodiscard]] glm::vec3 worldToScreenPoint(const glm::vec3& world) const {
    return worldToScreenPoint(world, screenSize());
  }
  [[nodiscard]] glm::vec3 worldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const;
};

}  // namespace pounce

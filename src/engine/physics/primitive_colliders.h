// The primitive colliders: box, sphere and upright capsule. Sizes are in the node's local
// units and grow with its lossy scale (a sphere takes the largest axis, a capsule's radius
// the larger of x and z). Sizes below 0.001 are read as 0.001.
#pragma once

#include "engine/physics/collider.h"

namespace pounce {

class BoxCollider : public Collider {
  POUNCE_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.0f};  ///< full edge lengths along the node's local axes

  [[nodiscard]] ShapeDescription shapeDescription() const override {
    return {ShapeDescription::Kind::Box, size};
  }
  static void reflect(Reflector<BoxCollider>& r);
};

class SphereCollider : public Collider {
  POUNCE_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;

  [[nodiscard]] ShapeDescription shapeDescription() const override {
    return {ShapeDescription::Kind::Sphere, {radius, radius, radius}};
  }
  static void reflect(Reflector<SphereCollider>& r);
};

/// A capsule along the node's local y axis.
class CapsuleCollider : public Collider {
  POUNCE_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  ///< end to end, caps included; never less than twice the radius

  [[nodiscard]] ShapeDescription shapeDescription() const override {
    return {ShapeDescription::Kind::Capsule, {radius, height, radius}};
  }
  static void reflect(Reflector<CapsuleCollider>& r);
};

}  // namespace pounce

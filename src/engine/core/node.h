// Node: a named object of the scene with a tag, an active flag, a transform under its parent,
// children and components. World values are derived from the parent chain on each read.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

enum class Space { Self, World };

class Node : public Tracked {
 public:
  Node(Scene& scene, std::string name);
  ~Node() override;

  [[nodiscard]] Scene& scene() const noexcept { return *scene_; }
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool compareTag(std::string_view tag) const noexcept { return tag_ == tag; }
  /// "/Root/Child/Grandchild": how logs, events and scene references name this node.
  [[nodiscard]] std::string path() const;

  [[nodiscard]] bool activeSelf() const noexcept { return active_; }
  [[nodiscard]] bool activeInHierarchy() const noexcept;
  /// Shows or hides the node; components below wake, enable or disable as the change reaches them.
  void setActive(bool active);

  // Transform. Rotations are unit quaternions; Euler angles are degrees (see engine/math).
  [[nodiscard]] glm::vec3 localPosition() const noexcept { return localPosition_; }
  [[nodiscard]] glm::quat localRotation() const noexcept { return localRotation_; }
  [[nodiscard]] glm::vec3 localScale() const noexcept { return localScale_; }
  void setLocalPosition(const glm::vec3& p) noexcept;
  void setLocalRotation(const glm::quat& q) noexcept;
  void setLocalScale(const glm::vec3& s) noexcept;
  [[nodiscard]] glm::vec3 position() const noexcept;
  [[nodiscard]] glm::quat rotation() const noexcept;
  /// Product of the scales up the chain (ignores skew from rotated non-uniform parents).
  [[nodiscard]] glm::vec3 lossyScale() const noexcept;
  void setPosition(const glm::vec3& p) noexcept;
  void setRotation(const glm::quat& q) noexcept;
  [[nodiscard]] glm::vec3 eulerAngles() const noexcept;
  [[nodiscard]] glm::vec3 localEulerAngles() const noexcept;
  void setEulerAngles(const glm::vec3& degrees) noexcept;
  void setLocalEulerAngles(const glm::vec3& degrees) noexcept;
  [[nodiscard]] glm::mat4 localMatrix() const noexcept;
  [[nodiscard]] glm::mat4 worldMatrix() const noexcept;
  [[nodiscard]] glm::vec3 forward() const noexcept;  ///< world +z of this node
  [[nodiscard]] glm::vec3 right() const noexcept;    ///< world +x
  [[nodiscard]] glm::vec3 up() const noexcept;       ///< world +y
  /// Moves by `delta`, read along this node's own axes (Self) or the world's.
  void translate(const glm::vec3& delta, Space space = Space::Self) noexcept;
  /// Turns by Euler angles in degrees about this node's own axes (Self) or the world's.
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self) noexcept;
  /// Turns so that +z points at `target` with +y as near world up as possible.
  void lookAt(const glm::vec3& target) noexcept;
  [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& local) const noexcept;
  [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& world) const noexcept;
  /// Grows whenever this node or an ancestor moves, turns or scales (for caches of world poses).
  [[nodiscard]] std::uint64_t worldStamp() const noexcept;

  // Hierarchy.
  [[nodiscard]] Node* parent() const noexcept { return parent_; }
  /// Moves the node under `parent` (nullptr: the scene root), keeping its world pose if asked.
  void setParent(Node* parent, bool keepWorldPose = true);
  [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const noexcept {
    return children_;
  }
  [[nodiscard]] std::size_t childCount() const noexcept { return children_.size(); }
  [[nodiscard]] Node* child(std::size_t index) const noexcept;
  /// The descendant at a relative path "A/B", or nullptr.
  [[nodiscard]] Node* find(std::string_view relativePath) const;
  [[nodiscard]] bool isDescendantOf(const Node& ancestor) const noexcept;

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& addComponent(std::unique_ptr<Component> component);
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept {
    return components_;
  }
  template <class T>
  [[nodiscard]] T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    }
    return nullptr;
  }
  /// This node, then its ancestors.
  template <class T>
  [[nodiscard]] T* getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_) {
      if (T* t = n->getComponent<T>()) return t;
    }
    return nullptr;
  }
  /// This node, then its descendants depth first; inactive ones only if asked.
  template <class T>
  [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
    }
    for (const auto& c : children_) c->getComponentsInChildren<T>(out, includeInactive);
  }

  /// Destroys the node with everything under it at the end of the frame (or after `delay` s).
  void destroy(double delaySeconds = 0.0);

 private:
  friend class Scene;
  void touch() noexcept;
  void propagateActive(bool nowActive);
  std::unique_ptr<Node> detach();

  Scene* scene_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool destroying_ = false;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t stamp_ = 0;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return node_->getComponent<T>();
}

}  // namespace pounce
